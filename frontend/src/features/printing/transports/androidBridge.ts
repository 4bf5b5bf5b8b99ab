// The Android host application's print bridge: Bluetooth status, permission and its printer calls.
import type { ThermalPrinter } from '@/features/printing/types';
import { printTransportState } from './transportState';

type Answer<T> = T | Promise<T>;

export interface AndroidPrintBridge {
  listPrinters?(): Answer<string>;
  connectPrinter?(printerId: string): Answer<string>;
  printEscPos?(printerId: string, base64: string): Answer<string>;
  disconnectPrinter?(): Answer<unknown>;
  isPrinterConnected?(): boolean;
  printHtml?(html: string, title: string): Answer<unknown>;
  getBluetoothStatus?(): Answer<string>;
  hasBluetoothPermission?(): Answer<boolean>;
  requestBluetoothPermission?(): Answer<unknown>;
  openBluetoothSettings?(): void;
  openAppSettings?(): void;
}

export interface BluetoothStatus {
  available: boolean;
  enabled: boolean;
  permissionGranted: boolean;
  permissionRequestDenied?: boolean;
  permissionRequestPending?: boolean;
}

declare global {
  interface Window {
    LumaroAndroidPrint?: AndroidPrintBridge;
  }
}

export const BLUETOOTH_STATUS_UNREADABLE = 'Status Bluetooth tidak dapat dibaca. Buka ulang aplikasi Lumaro.';
export const BLUETOOTH_PERMISSION_NEEDED =
  'Izin Bluetooth diperlukan. Izinkan Perangkat di sekitar di pengaturan aplikasi, lalu coba Hubungkan lagi.';
export const BLUETOOTH_UNAVAILABLE = 'Bluetooth tidak tersedia di perangkat ini.';
export const BLUETOOTH_OFF = 'Bluetooth sedang nonaktif. Nyalakan Bluetooth di pengaturan Android, lalu coba lagi.';
export const PRINTER_LIST_UNREADABLE = 'Daftar printer tidak dapat dibaca. Buka ulang aplikasi Lumaro.';
export const ANDROID_CONNECT_REFUSED = 'Tidak dapat menyambung ke printer.';
export const ANDROID_PRINT_REFUSED = 'Printer tidak merespons.';

export const PERMISSION_POLL_INTERVAL_MS = 150;
export const PERMISSION_POLL_LIMIT = 400;

export function androidPrintBridge(): AndroidPrintBridge | null {
  if (typeof window === 'undefined') return null;
  return window.LumaroAndroidPrint ?? null;
}

/** The bridge when it can list printers and print ESC/POS bytes. */
export function androidThermalBridge(): AndroidPrintBridge | null {
  const bridge = androidPrintBridge();
  return bridge && typeof bridge.listPrinters === 'function' && typeof bridge.printEscPos === 'function' ? bridge : null;
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function readBluetoothStatus(bridge: AndroidPrintBridge): Promise<BluetoothStatus | null> {
  if (typeof bridge.getBluetoothStatus !== 'function') return null;
  let status: Partial<BluetoothStatus> | null = null;
  try {
    const text = await bridge.getBluetoothStatus();
    status = text ? JSON.parse(text) : null;
  } catch {
    status = null;
  }
  if (
    !status ||
    typeof status !== 'object' ||
    typeof status.available !== 'boolean' ||
    typeof status.enabled !== 'boolean' ||
    typeof status.permissionGranted !== 'boolean'
  ) {
    throw new Error(BLUETOOTH_STATUS_UNREADABLE);
  }
  return status as BluetoothStatus;
}

async function permissionGranted(bridge: AndroidPrintBridge, status: BluetoothStatus | null): Promise<boolean> {
  if (status) return status.permissionGranted;
  if (typeof bridge.hasBluetoothPermission !== 'function') return true;
  return (await bridge.hasBluetoothPermission()) !== false;
}

async function waitForPermission(bridge: AndroidPrintBridge): Promise<void> {
  await bridge.requestBluetoothPermission!();
  for (let attempt = 0; attempt < PERMISSION_POLL_LIMIT; attempt += 1) {
    await pause(PERMISSION_POLL_INTERVAL_MS);
    const status = await readBluetoothStatus(bridge);
    if (await permissionGranted(bridge, status)) return;
    if (status?.permissionRequestDenied === true && status.permissionRequestPending !== true) break;
  }
  throw new Error(BLUETOOTH_PERMISSION_NEEDED);
}

export async function ensureBluetoothPermission(bridge: AndroidPrintBridge): Promise<void> {
  if (await permissionGranted(bridge, await readBluetoothStatus(bridge))) return;
  // Later callers share the outcome of the request already running for the same bridge.
  const pending = printTransportState.pendingPermissionRequest;
  if (pending?.bridge === bridge) return pending.outcome;
  if (typeof bridge.requestBluetoothPermission !== 'function') throw new Error(BLUETOOTH_PERMISSION_NEEDED);
  const outcome = waitForPermission(bridge);
  const request = { bridge, outcome };
  printTransportState.pendingPermissionRequest = request;
  const forget = () => {
    if (printTransportState.pendingPermissionRequest === request) printTransportState.pendingPermissionRequest = null;
  };
  outcome.then(forget, forget);
  return outcome;
}

export async function listAndroidPrinters(bridge: AndroidPrintBridge, mayRequest: boolean): Promise<ThermalPrinter[]> {
  let status = await readBluetoothStatus(bridge);
  if (status && !status.available) throw new Error(BLUETOOTH_UNAVAILABLE);
  if (!(await permissionGranted(bridge, status))) {
    if (!mayRequest) return [];
    await ensureBluetoothPermission(bridge);
  }
  status = await readBluetoothStatus(bridge);
  if (status && !status.available) throw new Error(BLUETOOTH_UNAVAILABLE);
  if (!(await permissionGranted(bridge, status))) {
    if (mayRequest) throw new Error(BLUETOOTH_PERMISSION_NEEDED);
    return [];
  }
  if (status && !status.enabled) throw new Error(BLUETOOTH_OFF);
  let printers: unknown;
  try {
    printers = JSON.parse((await bridge.listPrinters?.()) ?? '');
  } catch {
    printers = null;
  }
  if (!Array.isArray(printers)) throw new Error(PRINTER_LIST_UNREADABLE);
  return printers as ThermalPrinter[];
}

/** Reads a `connectPrinter` or `printEscPos` reply; fails with its error, or `fallback` when it has none. */
export function checkAndroidReply(reply: unknown, fallback: string): void {
  let parsed: { ok?: unknown; error?: unknown } | null = null;
  try {
    parsed = typeof reply === 'string' ? JSON.parse(reply) : null;
  } catch {
    parsed = null;
  }
  if (parsed && typeof parsed === 'object' && parsed.ok === true) return;
  const error = parsed && typeof parsed === 'object' ? parsed.error : undefined;
  throw new Error(typeof error === 'string' && error ? error : fallback);
}

export function openBluetoothSettings(): void {
  const bridge = androidPrintBridge();
  if (typeof bridge?.openBluetoothSettings === 'function') bridge.openBluetoothSettings();
}

export function openAppSettings(): void {
  const bridge = androidPrintBridge();
  if (typeof bridge?.openAppSettings === 'function') bridge.openAppSettings();
}

export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let start = 0; start < bytes.length; start += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(start, start + 0x8000));
  }
  return btoa(binary);
}
