// How a printer is named to the user: its kind of port and its device path, so a built-in serial (COM)
// port with nothing attached is told apart from a USB or Bluetooth printer.
import type { ThermalPrinter } from './types';

export const CONNECTION_KIND_TEXTS: Readonly<Record<string, string>> = {
  Serial: 'Port serial bawaan (COM)',
  USB: 'USB',
  Bluetooth: 'Bluetooth',
};
export const SYSTEM_PRINT_PLACE = 'dialog cetak sistem';

// A port's own path (the desktop's ids); other transports' ids (an address, a browser's handle) are not shown.
const DEVICE_PATH = /^(?:\/dev\/|COM\d)/i;

export function devicePath(printer: ThermalPrinter): string | null {
  return DEVICE_PATH.test(printer.id) ? printer.id : null;
}

export function connectionKindText(connection: string): string {
  return Object.hasOwn(CONNECTION_KIND_TEXTS, connection) ? CONNECTION_KIND_TEXTS[connection] : connection;
}

// "POS-58 (/dev/ttyUSB0), USB" or "/dev/ttyS0, Port serial bawaan (COM)": the path once, the kind after it.
export function printerPlace(printer: ThermalPrinter): string {
  const kind = connectionKindText(printer.connection);
  const name = printer.name || printer.id;
  const port = devicePath(printer);
  const path = port && !name.includes(port) ? ` (${port})` : '';
  return kind ? `${name}${path}, ${kind}` : `${name}${path}`;
}

export function receiptSentText(place: string): string {
  return `Struk dikirim ke ${place}.`;
}
