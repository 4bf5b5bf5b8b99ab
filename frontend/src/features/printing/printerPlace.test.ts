import { describe, expect, it } from 'vitest';
import { printerPlace, receiptSentText } from './printerPlace';

describe('printerPlace', () => {
  it.each([
    ['a built-in serial port', { id: '/dev/ttyS0', name: '/dev/ttyS0', connection: 'Serial' }, '/dev/ttyS0, Port serial bawaan (COM)'],
    ['a USB printer whose name holds its path', { id: '/dev/ttyUSB0', name: 'POS-58 (/dev/ttyUSB0)', connection: 'USB' }, 'POS-58 (/dev/ttyUSB0), USB'],
    ['a named printer, path added', { id: '/dev/ttyACM0', name: 'Printer Kasir', connection: 'USB' }, 'Printer Kasir (/dev/ttyACM0), USB'],
    ['a Windows port', { id: 'COM3', name: 'Printer', connection: 'Serial' }, 'Printer (COM3), Port serial bawaan (COM)'],
    ['an Android address is no path', { id: '66:22:AA:01:02:03', name: 'RPP02N', connection: 'Bluetooth' }, 'RPP02N, Bluetooth'],
    ['an unknown kind is shown as given', { id: 'x', name: 'Printer', connection: 'Wi-Fi' }, 'Printer, Wi-Fi'],
  ])('%s', (_, printer, place) => {
    expect(printerPlace(printer)).toBe(place);
  });

  it('words the line the page shows', () => {
    expect(receiptSentText('/dev/ttyS0, Port serial bawaan (COM)')).toBe('Struk dikirim ke /dev/ttyS0, Port serial bawaan (COM).');
  });
});
