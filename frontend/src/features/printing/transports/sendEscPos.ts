// Delivers one ESC/POS job over the transport that serves now.
import { assertPrintScope } from '@/features/printing/printScope';
import type { PrintGuard, ThermalPrinter } from '@/features/printing/types';
import { assertAndroidPrintServiceReady } from './transportKind';
import { activeTransport } from './transports';

export async function sendEscPos(
  printer: ThermalPrinter,
  bytes: Uint8Array,
  signal?: AbortSignal | null,
  guard?: PrintGuard | null,
): Promise<void> {
  assertPrintScope(signal, guard);
  assertAndroidPrintServiceReady();
  await activeTransport().print(printer, bytes, signal, guard);
}
