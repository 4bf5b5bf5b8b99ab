// The browser's own road to a printer: a Web Serial port that this page opens and keeps open.
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import type { PrintTransport } from './printTransport';
import { printTransportState } from './transportState';
import {
  EXCLUDED_PORT_CHOSEN,
  SERIAL_PORT_NOT_OPEN,
  closeAndForgetPort,
  isExcludedSerialPort,
  isWritable,
  listSerialPrinters,
  openSerialPortForPrinting,
  webSerial,
  writeToSerialPort,
} from './webSerial';
import type { SerialPortLike } from './webSerialTypes';

export const NO_WEB_SERIAL =
  'Untuk printer Bluetooth 58 mm, buka aplikasi Lumaro untuk Mac/Windows. Browser tidak bisa memegang koneksi ini dengan andal.';

export const webSerialTransport: PrintTransport = {
  kind: 'browser',

  list: () => listSerialPrinters(printTransportState.openSerialPort),

  // The chooser opens only when no port is open; the port chosen there becomes the preferred printer.
  async connect() {
    const state = printTransportState;
    const serial = webSerial();
    if (!serial) throw new Error(NO_WEB_SERIAL);
    if (isWritable(state.openSerialPort)) return listSerialPrinters(state.openSerialPort);
    const port = await serial.requestPort();
    if (isExcludedSerialPort(port)) {
      await closeAndForgetPort(port);
      throw new Error(EXCLUDED_PORT_CHOSEN);
    }
    await openSerialPortForPrinting(port);
    const printers = await listSerialPrinters(port);
    state.openSerialPort = port;
    const entry = printers.find((printer) => state.serialPortsById.get(printer.id) === port) ?? printers[0];
    if (entry) savePreferredPrinter(entry);
    return printers;
  },

  // Closes the open port and every granted one, so the browser forgets its permission for all of them.
  async disconnect() {
    const state = printTransportState;
    const serial = webSerial();
    let granted: SerialPortLike[] = [];
    try {
      granted = serial ? await serial.getPorts() : [];
    } catch {
      granted = [];
    }
    const open = state.openSerialPort;
    state.openSerialPort = null;
    state.serialPortsById.clear();
    if (open) await closeAndForgetPort(open);
    for (const port of granted) await closeAndForgetPort(port);
  },

  // The open port takes the job whatever printer is named.
  async print(_printer, bytes, signal, guard) {
    const port = printTransportState.openSerialPort;
    if (!port || !isWritable(port)) throw new Error(SERIAL_PORT_NOT_OPEN);
    await writeToSerialPort(port, bytes, signal, guard);
  },

  status: () => isWritable(printTransportState.openSerialPort),
};
