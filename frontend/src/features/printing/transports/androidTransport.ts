// The Android host application's print bridge. A bridge without one of the calls leaves that step to the
// page's own Web Serial, as in any browser.
import { pickPrinter } from '@/features/printing/printerChoice/pickPrinter';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import {
  ANDROID_CONNECT_REFUSED,
  ANDROID_PRINT_REFUSED,
  androidPrintBridge,
  checkAndroidReply,
  ensureBluetoothPermission,
  listAndroidPrinters,
  toBase64,
} from './androidBridge';
import { assertPrintScope } from '@/features/printing/printScope';
import type { PrintTransport } from './printTransport';
import { printTransportState } from './transportState';
import { webSerialTransport } from './webSerialTransport';

/** Whether the bridge answers for the connection itself; its answer then outranks every belief of the page. */
export function androidBridgeTellsConnection(): boolean {
  return typeof androidPrintBridge()?.isPrinterConnected === 'function';
}

export const androidTransport: PrintTransport = {
  kind: 'android',

  list(options) {
    const bridge = androidPrintBridge();
    if (typeof bridge?.listPrinters !== 'function') return webSerialTransport.list(options);
    return listAndroidPrinters(bridge, options.requestPermission);
  },

  // Unlike the desktop, the stored preferred printer counts as a choice here.
  async connect(chosen) {
    const bridge = androidPrintBridge();
    if (typeof bridge?.listPrinters !== 'function') return webSerialTransport.connect(chosen);
    const printers = await listAndroidPrinters(bridge, true);
    const picked = pickPrinter(printers, chosen);
    if (picked && typeof bridge.connectPrinter === 'function') {
      checkAndroidReply(await bridge.connectPrinter(picked.id), ANDROID_CONNECT_REFUSED);
      printTransportState.nativeConnected = true;
    }
    if (picked) savePreferredPrinter(picked);
    return printers;
  },

  async disconnect() {
    const bridge = androidPrintBridge();
    if (typeof bridge?.disconnectPrinter !== 'function') return;
    try {
      await bridge.disconnectPrinter();
    } catch {
      // nothing left to close there
    }
  },

  // Bluetooth is checked again before every job (its list is not used); the bytes travel as Base64.
  async print(printer, bytes, signal, guard) {
    const bridge = androidPrintBridge();
    if (!bridge || typeof bridge.printEscPos !== 'function') return webSerialTransport.print(printer, bytes, signal, guard);
    if (typeof bridge.listPrinters === 'function') await listAndroidPrinters(bridge, true);
    else await ensureBluetoothPermission(bridge);
    assertPrintScope(signal, guard);
    checkAndroidReply(await bridge.printEscPos(printer.id, toBase64(bytes)), ANDROID_PRINT_REFUSED);
    printTransportState.nativeConnected = true;
  },

  status() {
    const bridge = androidPrintBridge();
    if (typeof bridge?.isPrinterConnected !== 'function') return printTransportState.nativeConnected;
    try {
      return bridge.isPrinterConnected() === true;
    } catch {
      return false;
    }
  },
};
