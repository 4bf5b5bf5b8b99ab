// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultReceiptSettings } from '@/features/printing/escpos';
import { RECEIPT_SETTINGS_KEY_PREFIX, readReceiptSettings, saveReceiptSettings } from './receiptSettingsStore';

beforeEach(() => localStorage.clear());

describe('receipt settings per printer', () => {
  it('keeps each printer its own feed and cut, under its id as the transport reports it', () => {
    saveReceiptSettings('/dev/ttyUSB0', { feedLines: 5, cutMode: 'standard' });
    saveReceiptSettings('web-serial:1046:20497:0', { feedLines: 0, cutMode: 'legacy' });
    expect(readReceiptSettings('/dev/ttyUSB0')).toEqual({ feedLines: 5, cutMode: 'standard' });
    expect(readReceiptSettings('web-serial:1046:20497:0')).toEqual({ feedLines: 0, cutMode: 'legacy' });
    expect(readReceiptSettings('/dev/rfcomm0')).toEqual(defaultReceiptSettings);
    expect(localStorage.getItem(`${RECEIPT_SETTINGS_KEY_PREFIX}/dev/ttyUSB0`)).toBe('{"feedLines":5,"cutMode":"standard"}');
  });

  it.each([
    ['feed 7', '{"feedLines":7,"cutMode":"standard"}', { feedLines: 2, cutMode: 'standard' }],
    ['feed 2.5', '{"feedLines":2.5}', defaultReceiptSettings],
    ['a cut mode of its own', '{"feedLines":1,"cutMode":"partial"}', { feedLines: 1, cutMode: 'none' }],
    ['unreadable text', '{feed', defaultReceiptSettings],
    ['JSON null', 'null', defaultReceiptSettings],
  ])('reads %s stored for a printer as the rule says', (_name, stored, expected) => {
    localStorage.setItem(`${RECEIPT_SETTINGS_KEY_PREFIX}COM5`, stored);
    expect(readReceiptSettings('COM5')).toEqual(expected);
  });

  it('gives a new record at each read, and the defaults for no printer', () => {
    const first = readReceiptSettings('');
    first.feedLines = 6;
    expect(readReceiptSettings(undefined)).toEqual(defaultReceiptSettings);
  });

  it('passes a storage failure to the caller', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      expect(() => saveReceiptSettings('COM5', { feedLines: 3 })).toThrow('full');
    } finally {
      setItem.mockRestore();
    }
  });
});
