// Listing, connecting and disconnecting receipt printers over the transport that applies.
import { pickPrinter } from '@/features/printing/printerChoice/pickPrinter';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import type { ThermalPrinter } from '@/features/printing/types';
import { AGENT_CONNECT_TIMEOUT_MS, AGENT_DISCONNECT_TIMEOUT_MS, AGENT_LIST_TIMEOUT_MS, agentFetch, detectPrintAgent } from './agentClient';
import { ANDROID_CONNECT_REFUSED, androidPrintBridge, checkAndroidReply, listAndroidPrinters } from './androidBridge';
import { connectThermal, disconnectThermal, listThermalPrinters, thermalStatus } from './desktopCommands';
import { assertAndroidPrintServiceReady, hasShellCommandBridge } from './transportKind';
import { printTransportState } from './transportState';
import {
  EXCLUDED_PORT_CHOSEN,
  closeAndForgetPort,
  isExcludedSerialPort,
  isWritable,
  listSerialPrinters,
  openSerialPortForPrinting,
  webSerial,
} from './webSerial';
import type { SerialPortLike } from './webSerialTypes';

export const NO_WEB_SERIAL =
  'Untuk printer Bluetooth 58 mm, buka aplikasi Lumaro untuk Mac/Windows. Browser tidak bisa memegang koneksi ini dengan andal.';

async function agentPrinters(): Promise<ThermalPrinter[]> {
  return (await agentFetch('/v1/printers', {}, AGENT_LIST_TIMEOUT_MS)).printers ?? [];
}

export async function listReceiptPrinters(options: { requestPermission?: boolean } = {}): Promise<ThermalPrinter[]> {
  const kind = await detectPrintAgent();
  assertAndroidPrintServiceReady();
  const bridge = androidPrintBridge();
  if (typeof bridge?.listPrinters === 'function') return listAndroidPrinters(bridge, options.requestPermission === true);
  if (kind === 'desktop') {
    const printers = await listThermalPrinters();
    try {
      printTransportState.nativeConnected = (await thermalStatus()).connected === true;
    } catch {
      // the listing stands without the status
    }
    return printers;
  }
  if (kind === 'agent') return agentPrinters();
  return listSerialPrinters(printTransportState.openSerialPort);
}

/** Connects the chosen printer (or the one the transport's rules pick); returns the printers of that moment. */
export async function connectReceiptPrinter(chosen?: ThermalPrinter | null): Promise<ThermalPrinter[]> {
  const kind = await detectPrintAgent();
  assertAndroidPrintServiceReady();
  const state = printTransportState;
  const bridge = androidPrintBridge();

  if (typeof bridge?.listPrinters === 'function') {
    const printers = await listAndroidPrinters(bridge, true);
    const picked = pickPrinter(printers, chosen);
    if (picked && typeof bridge.connectPrinter === 'function') {
      checkAndroidReply(await bridge.connectPrinter(picked.id), ANDROID_CONNECT_REFUSED);
      state.nativeConnected = true;
    }
    if (picked) savePreferredPrinter(picked);
    return printers;
  }

  if (kind === 'desktop') {
    const printers = await listThermalPrinters();
    const picked = pickPrinter(printers, chosen, { requireExplicitPick: true });
    if (picked) {
      const connected = await connectThermal(picked.id);
      state.nativeConnected = true;
      savePreferredPrinter(connected);
    }
    return printers;
  }

  if (kind === 'agent') {
    const printers = await agentPrinters();
    const picked = pickPrinter(printers, chosen, { requireExplicitPick: true });
    if (picked) {
      const answer = await agentFetch('/v1/connect', { method: 'POST', body: { printerId: picked.id } }, AGENT_CONNECT_TIMEOUT_MS);
      state.agentConnected = true;
      state.nativeConnected = true;
      savePreferredPrinter(answer.printer ?? picked);
    }
    return printers;
  }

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
}

/** Closes every connection of every transport and forgets the preferred printer. */
export async function disconnectReceiptPrinters(): Promise<void> {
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
  state.nativeConnected = false;
  state.agentConnected = false;
  if (open) await closeAndForgetPort(open);

  const bridge = androidPrintBridge();
  if (typeof bridge?.disconnectPrinter === 'function') {
    try {
      await bridge.disconnectPrinter();
    } catch {
      // nothing left to close there
    }
  }
  if (hasShellCommandBridge()) {
    try {
      await disconnectThermal();
    } catch {
      // the printing service closes its port on the next connect anyway
    }
  }
  if (state.agentAvailable) {
    try {
      await agentFetch('/v1/disconnect', { method: 'POST' }, AGENT_DISCONNECT_TIMEOUT_MS);
    } catch {
      // an agent that went away holds nothing
    }
  }
  for (const port of granted) await closeAndForgetPort(port);
  savePreferredPrinter(null);
}

/** Whether a printer connection is believed open (synchronous). */
export function isReceiptPrinterConnected(): boolean {
  const bridge = androidPrintBridge();
  if (typeof bridge?.isPrinterConnected === 'function') {
    try {
      return bridge.isPrinterConnected() === true;
    } catch {
      return false;
    }
  }
  const state = printTransportState;
  return isWritable(state.openSerialPort) || state.agentConnected || state.nativeConnected;
}
