// Receipt printers reached through the browser's Web Serial ports.
import { assertPrintScope } from '@/features/printing/printScope';
import type { PrintGuard, ThermalPrinter } from '@/features/printing/types';
import { printTransportState } from './transportState';
import type { SerialLike, SerialPortLike } from './webSerialTypes';

export const SERIAL_BAUD_RATE = 9600;
export const SERIAL_OPEN_TIMEOUT_MS = 12_000;
export const SERIAL_PIECE_SIZE = 128;
export const SERIAL_SETTLE_MS = 80;

export const SERIAL_OPEN_TOO_SLOW = 'Printer lama merespons. Hapus pairing, refresh halaman, lalu hubungkan cu.BlueToothPrinter lagi.';
export const SERIAL_NOT_WRITABLE = 'Printer tidak siap menerima data.';
export const SERIAL_PORT_NOT_OPEN = 'Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Koneksi harus tetap terbuka.';
export const EXCLUDED_PORT_CHOSEN = 'Pilih cu.BlueToothPrinter di dialog. Jangan pilih BlueTooth Printer, Galaxy Buds, atau debug-console.';

const SERIAL_CONNECTION = 'Serial';
export const SERIAL_ID_PREFIX = 'web-serial:';

// Audio, headset, input and PnP profiles that show up as serial ports but are never printers.
const EXCLUDED_SERVICE_CLASSES = new Set(
  ['1280', '1200', '1108', '110b', '110d', '110e', '1112', '111e', '111f', '1124'].map(
    (short) => `0000${short}-0000-1000-8000-00805f9b34fb`,
  ),
);

export function webSerial(): SerialLike | null {
  if (typeof navigator === 'undefined') return null;
  return (navigator as Navigator & { serial?: SerialLike }).serial ?? null;
}

export function browserOffersBluetoothOrSerial(): boolean {
  if (typeof navigator === 'undefined') return false;
  return webSerial() != null || (navigator as Navigator & { bluetooth?: unknown }).bluetooth != null;
}

function serviceClassOf(port: SerialPortLike): string | null {
  const id = port.getInfo().bluetoothServiceClassId;
  if (typeof id === 'number') return `${id.toString(16).padStart(8, '0')}-0000-1000-8000-00805f9b34fb`;
  return typeof id === 'string' ? id.toLowerCase() : null;
}

export function isExcludedSerialPort(port: SerialPortLike): boolean {
  const serviceClass = serviceClassOf(port);
  return serviceClass != null && EXCLUDED_SERVICE_CLASSES.has(serviceClass);
}

const hex4 = (value: number | undefined) => (value === undefined ? '----' : value.toString(16).padStart(4, '0'));

export function serialPrinterRecord(port: SerialPortLike, index: number): ThermalPrinter {
  const { usbVendorId, usbProductId } = port.getInfo();
  const named = (usbVendorId ?? 0) !== 0 || (usbProductId ?? 0) !== 0;
  return {
    id: `${SERIAL_ID_PREFIX}${usbVendorId ?? 0}:${usbProductId ?? 0}:${index}`,
    name: named ? `Printer thermal ${hex4(usbVendorId)}:${hex4(usbProductId)}` : `Printer struk ${index + 1}`,
    connection: SERIAL_CONNECTION,
  };
}

/** The granted ports as printer records, with `extraPort` (and the open port) included; rebuilds the id map. */
export async function listSerialPrinters(extraPort: SerialPortLike | null): Promise<ThermalPrinter[]> {
  const serial = webSerial();
  if (!serial) return [];
  const ports = [...(await serial.getPorts())];
  if (extraPort && !ports.includes(extraPort)) ports.push(extraPort);
  const open = printTransportState.openSerialPort;
  if (open && !ports.includes(open)) ports.unshift(open);
  const byId = printTransportState.serialPortsById;
  byId.clear();
  const printers: ThermalPrinter[] = [];
  for (const port of ports) {
    if (isExcludedSerialPort(port)) continue;
    const record = serialPrinterRecord(port, printers.length);
    byId.set(record.id, port);
    printers.push(record);
  }
  return printers;
}

export async function openSerialPortForPrinting(port: SerialPortLike): Promise<void> {
  if (port.writable) return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const tooSlow = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(SERIAL_OPEN_TOO_SLOW)), SERIAL_OPEN_TIMEOUT_MS);
  });
  try {
    await Promise.race([port.open({ baudRate: SERIAL_BAUD_RATE }), tooSlow]);
  } catch (error) {
    // An earlier open that outlived its time limit may have finished meanwhile.
    if ((error as { name?: unknown } | null)?.name === 'InvalidStateError' && port.writable) return;
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

export function isWritable(port: SerialPortLike | null): boolean {
  return port?.writable != null;
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function writeToSerialPort(
  port: SerialPortLike,
  bytes: Uint8Array,
  signal?: AbortSignal | null,
  guard?: PrintGuard | null,
): Promise<void> {
  assertPrintScope(signal, guard);
  const writable = port.writable;
  if (!writable) throw new Error(SERIAL_NOT_WRITABLE);
  const writer = writable.getWriter();
  try {
    for (let start = 0; start < bytes.length; start += SERIAL_PIECE_SIZE) {
      assertPrintScope(signal, guard);
      await writer.write(bytes.slice(start, start + SERIAL_PIECE_SIZE));
    }
    await pause(SERIAL_SETTLE_MS);
  } finally {
    writer.releaseLock();
  }
}

export async function closeAndForgetPort(port: SerialPortLike): Promise<void> {
  try {
    await port.close();
  } catch {
    // already closed, or never opened
  }
  try {
    await port.forget?.();
  } catch {
    // the browser keeps its permission
  }
}
