// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPreferredPrinter, savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { installFakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, printerB, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import {
  ANDROID_CONNECT_REFUSED,
  ANDROID_PRINT_REFUSED,
  BLUETOOTH_OFF,
  BLUETOOTH_PERMISSION_NEEDED,
  BLUETOOTH_STATUS_UNREADABLE,
  BLUETOOTH_UNAVAILABLE,
  PRINTER_LIST_UNREADABLE,
  ensureBluetoothPermission,
  type AndroidPrintBridge,
  type BluetoothStatus,
} from './androidBridge';
import { connectReceiptPrinter, listReceiptPrinters } from './printers';
import { sendEscPos } from './sendEscPos';
import { ANDROID_SERVICE_NOT_READY } from './transportKind';

const READY: BluetoothStatus = { available: true, enabled: true, permissionGranted: true };

type TestBridge = AndroidPrintBridge & { status: Partial<BluetoothStatus> | string; statusReads: number };

function installBridge(status: Partial<BluetoothStatus> | string, extra: AndroidPrintBridge = {}): TestBridge {
  const bridge: TestBridge = {
    status,
    statusReads: 0,
    getBluetoothStatus: () => {
      bridge.statusReads += 1;
      return typeof bridge.status === 'string' ? bridge.status : JSON.stringify(bridge.status);
    },
    listPrinters: vi.fn(() => JSON.stringify([printerA, printerB])),
    connectPrinter: vi.fn(() => JSON.stringify({ ok: true })),
    printEscPos: vi.fn(() => JSON.stringify({ ok: true })),
    ...extra,
  };
  window.LumaroAndroidPrint = bridge;
  return bridge;
}

beforeEach(resetPrinting);

describe('Android Bluetooth checks', () => {
  it.each([
    ['an unreadable status', '{"available":true}', BLUETOOTH_STATUS_UNREADABLE],
    ['no Bluetooth hardware', { ...READY, available: false }, BLUETOOTH_UNAVAILABLE],
    ['Bluetooth switched off', { ...READY, enabled: false }, BLUETOOTH_OFF],
  ])('%s', async (_name, status, text) => {
    installBridge(status);
    await expect(listReceiptPrinters({ requestPermission: true })).rejects.toThrow(text);
  });

  it('reads a list that is not an array as unreadable', async () => {
    installBridge(READY, { listPrinters: () => '{"printers":[]}' });
    await expect(listReceiptPrinters()).rejects.toThrow(PRINTER_LIST_UNREADABLE);
  });

  it('lists nothing without permission unless asked to request it', async () => {
    const bridge = installBridge({ ...READY, permissionGranted: false }, { requestBluetoothPermission: vi.fn() });
    expect(await listReceiptPrinters()).toEqual([]);
    expect(bridge.requestBluetoothPermission).not.toHaveBeenCalled();
  });

  it('ends the wait as soon as the refusal shows, and shares one request', async () => {
    vi.useFakeTimers();
    const bridge = installBridge({ ...READY, permissionGranted: false, permissionRequestPending: true });
    bridge.requestBluetoothPermission = vi.fn();
    const first = ensureBluetoothPermission(bridge);
    const second = ensureBluetoothPermission(bridge);
    const both = expect(Promise.all([first, second])).rejects.toThrow(BLUETOOTH_PERMISSION_NEEDED);
    await vi.advanceTimersByTimeAsync(450);
    bridge.status = { ...READY, permissionGranted: false, permissionRequestDenied: true };
    await vi.advanceTimersByTimeAsync(150);
    await both;
    expect(bridge.requestBluetoothPermission).toHaveBeenCalledTimes(1);
    expect(bridge.statusReads).toBeLessThan(10);
  });

  it('lists after a granted request', async () => {
    vi.useFakeTimers();
    const bridge = installBridge({ ...READY, permissionGranted: false });
    bridge.requestBluetoothPermission = vi.fn(() => {
      bridge.status = READY;
    });
    const listing = listReceiptPrinters({ requestPermission: true });
    await vi.advanceTimersByTimeAsync(150);
    expect(await listing).toEqual([printerA, printerB]);
  });

  it('fails inside the shell under Android without the print bridge', async () => {
    installFakeShell({ list_thermal_printers: () => [] });
    Object.defineProperty(navigator, 'userAgent', { value: 'Mozilla/5.0 (Linux; Android 14)', configurable: true });
    try {
      await expect(listReceiptPrinters()).rejects.toThrow(ANDROID_SERVICE_NOT_READY);
      await expect(sendEscPos(printerA, Uint8Array.of(1))).rejects.toThrow(ANDROID_SERVICE_NOT_READY);
    } finally {
      Object.defineProperty(navigator, 'userAgent', { value: 'jsdom', configurable: true });
    }
  });
});

describe('Android printers', () => {
  it('connects the stored preferred printer among several', async () => {
    const bridge = installBridge(READY);
    savePreferredPrinter(printerB);
    await connectReceiptPrinter();
    expect(bridge.connectPrinter).toHaveBeenCalledWith(printerB.id);
  });

  it.each([
    ['connect', () => connectReceiptPrinter(printerA), { connectPrinter: () => '{"ok":false}' }, ANDROID_CONNECT_REFUSED],
    [
      'connect with its text',
      () => connectReceiptPrinter(printerA),
      { connectPrinter: () => '{"ok":false,"error":"Socket ditutup."}' },
      'Socket ditutup.',
    ],
    ['print', () => sendEscPos(printerA, Uint8Array.of(1)), { printEscPos: () => '{"ok":false}' }, ANDROID_PRINT_REFUSED],
  ])('a refused %s fails with the right text', async (_name, run, extra, text) => {
    installBridge(READY, extra as AndroidPrintBridge);
    await expect(run()).rejects.toThrow(text);
    expect(loadPreferredPrinter()).toBeNull();
  });

  it('prints the bytes as standard Base64', async () => {
    const bridge = installBridge(READY);
    await sendEscPos(printerA, Uint8Array.of(27, 64, 255, 0, 10));
    expect(bridge.printEscPos).toHaveBeenCalledWith(printerA.id, 'G0D/AAo=');
  });
});
