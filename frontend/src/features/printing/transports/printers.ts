// Listing, connecting and disconnecting receipt printers through the transport that serves now.
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import type { ThermalPrinter } from '@/features/printing/types';
import { detectPrintAgent } from './agentClient';
import { androidBridgeTellsConnection, androidTransport } from './androidTransport';
import { assertAndroidPrintServiceReady } from './transportKind';
import { activeTransport, EVERY_TRANSPORT } from './transports';
import { printTransportState } from './transportState';

export { NO_WEB_SERIAL } from './webSerialTransport';

export async function listReceiptPrinters(options: { requestPermission?: boolean } = {}): Promise<ThermalPrinter[]> {
  await detectPrintAgent();
  assertAndroidPrintServiceReady();
  return activeTransport().list({ requestPermission: options.requestPermission === true });
}

/** Connects the chosen printer (or the one the transport's rules pick); returns the printers of that moment. */
export async function connectReceiptPrinter(chosen?: ThermalPrinter | null): Promise<ThermalPrinter[]> {
  await detectPrintAgent();
  assertAndroidPrintServiceReady();
  return activeTransport().connect(chosen);
}

/** Closes every connection of every transport and forgets the preferred printer. */
export async function disconnectReceiptPrinters(): Promise<void> {
  printTransportState.nativeConnected = false;
  printTransportState.agentConnected = false;
  for (const transport of EVERY_TRANSPORT) await transport.disconnect();
  savePreferredPrinter(null);
}

/** Whether a printer connection is believed open (synchronous). */
export function isReceiptPrinterConnected(): boolean {
  if (androidBridgeTellsConnection()) return androidTransport.status();
  return EVERY_TRANSPORT.some((transport) => transport.status());
}
