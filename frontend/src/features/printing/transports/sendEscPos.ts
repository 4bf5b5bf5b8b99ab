// Delivers one ESC/POS job over the transport that applies.
import { assertPrintScope } from '@/features/printing/printScope';
import type { PrintGuard, ThermalPrinter } from '@/features/printing/types';
import { AGENT_PRINT_TIMEOUT_MS, agentFetch } from './agentClient';
import {
  ANDROID_PRINT_REFUSED,
  androidPrintBridge,
  checkAndroidReply,
  ensureBluetoothPermission,
  listAndroidPrinters,
  toBase64,
} from './androidBridge';
import { printThermal } from './desktopCommands';
import { assertAndroidPrintServiceReady, printTransportKind } from './transportKind';
import { printTransportState } from './transportState';
import { SERIAL_PORT_NOT_OPEN, isWritable, writeToSerialPort } from './webSerial';

export async function sendEscPos(
  printer: ThermalPrinter,
  bytes: Uint8Array,
  signal?: AbortSignal | null,
  guard?: PrintGuard | null,
): Promise<void> {
  assertPrintScope(signal, guard);
  assertAndroidPrintServiceReady();
  const state = printTransportState;
  const bridge = androidPrintBridge();

  if (bridge && typeof bridge.printEscPos === 'function') {
    if (typeof bridge.listPrinters === 'function') await listAndroidPrinters(bridge, true);
    else await ensureBluetoothPermission(bridge);
    assertPrintScope(signal, guard);
    checkAndroidReply(await bridge.printEscPos(printer.id, toBase64(bytes)), ANDROID_PRINT_REFUSED);
    state.nativeConnected = true;
    return;
  }

  const kind = printTransportKind();
  if (kind === 'desktop') {
    await printThermal(printer.id, bytes);
    state.nativeConnected = true;
    return;
  }
  if (kind === 'agent') {
    await agentFetch(
      '/v1/print',
      { method: 'POST', body: { printerId: printer.id, data: Array.from(bytes) } },
      AGENT_PRINT_TIMEOUT_MS,
      signal,
    );
    state.agentConnected = true;
    state.nativeConnected = true;
    return;
  }

  const port = state.openSerialPort;
  if (!port || !isWritable(port)) throw new Error(SERIAL_PORT_NOT_OPEN);
  await writeToSerialPort(port, bytes, signal, guard);
}
