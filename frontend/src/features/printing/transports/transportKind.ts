// Which transport reaches the printer, decided afresh at every call.
import { shellInterface } from '@/lib/shell/shellInterface';
import type { PrintTransportKind } from '@/features/printing/types';
import { androidPrintBridge } from './androidBridge';
import { printTransportState } from './transportState';

export const ANDROID_SERVICE_NOT_READY = 'Layanan printer Android belum siap. Tutup dan buka ulang aplikasi Lumaro, lalu coba lagi.';

export function hasShellCommandBridge(): boolean {
  try {
    return typeof shellInterface().invoke === 'function';
  } catch {
    return false;
  }
}

function androidUserAgent(): boolean {
  return typeof navigator !== 'undefined' && /android/i.test(navigator.userAgent ?? '');
}

export function printTransportKind(): PrintTransportKind {
  const shell = hasShellCommandBridge();
  if (androidPrintBridge() || (shell && androidUserAgent())) return 'android';
  if (shell) return 'desktop';
  if (printTransportState.agentAvailable) return 'agent';
  return 'browser';
}

export function hasNativePrintTransport(): boolean {
  return printTransportKind() !== 'browser';
}

/** Inside the Android edition the print bridge must be there before anything is listed or sent. */
export function assertAndroidPrintServiceReady(): void {
  if (hasShellCommandBridge() && androidUserAgent() && !androidPrintBridge()) {
    throw new Error(ANDROID_SERVICE_NOT_READY);
  }
}
