// Where a receipt or a document goes: the thermal printer when one is reachable, else HTML printing.
import { SYSTEM_PRINT_PLACE, printerPlace } from './printerPlace';
import {
  INVALID_TRANSACTION,
  buildReceiptEscPos,
  defaultReceiptSettings,
  loadReceiptLogoRaster,
  requireStoreName,
  type LogoRaster,
  type ReceiptDesign,
  type ReceiptTransaction,
} from './escpos';
import { NO_PRINT_SERVICE, printDocumentAsHtml, printReceiptAsHtml } from './html/htmlPrinting';
import { loadPreferredPrinter, savePreferredPrinter } from './printerChoice/preferredPrinter';
import { readReceiptSettings } from './printerChoice/receiptSettingsStore';
import { assertPrintScope } from './printScope';
import type { PrintDocument, PrintGuard, ThermalPrinter } from './types';
import { detectPrintAgent } from './transports/agentClient';
import { androidPrintBridge, androidThermalBridge } from './transports/androidBridge';
import { isReceiptPrinterConnected, listReceiptPrinters } from './transports/printers';
import { sendEscPos } from './transports/sendEscPos';
import { hasNativePrintTransport, hasShellCommandBridge, printTransportKind } from './transports/transportKind';
import { browserOffersBluetoothOrSerial } from './transports/webSerial';

export { INVALID_TRANSACTION };
export const PICK_PRINTER_FIRST = 'Pilih printer di Pengaturan → Printer struk terlebih dahulu.';
export const PRINTER_NOT_FOUND = 'Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.';
export const CONNECT_PRINTER_FIRST = 'Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Pilih cu.BlueToothPrinter.';
export { NO_PRINT_SERVICE };

/** Stands for the open connection when no printer is preferred. */
export const LIVE_PORT_PRINTER: Readonly<ThermalPrinter> = Object.freeze({
  id: 'web-serial:live',
  name: 'Printer struk',
  connection: 'Serial',
});

/**
 * With no preferred printer on a native transport, the only printer found becomes the preferred one.
 * Returns the preferred printer, or null when printing may fall through to HTML; `undefined` when the guard fell.
 */
async function settlePreferredPrinter(
  mayFailWithoutChoice: () => boolean,
  stillInScope: () => boolean,
): Promise<ThermalPrinter | null | undefined> {
  const preferred = loadPreferredPrinter();
  if (preferred || !hasNativePrintTransport()) return preferred;
  const printers = await listReceiptPrinters({ requestPermission: androidThermalBridge() != null });
  if (!stillInScope()) return undefined;
  if (printers.length === 1) {
    savePreferredPrinter(printers[0]);
    return printers[0];
  }
  if (mayFailWithoutChoice()) throw new Error(printers.length > 0 ? PICK_PRINTER_FIRST : PRINTER_NOT_FOUND);
  return null;
}

// Answers where the receipt went (the printer, or the system's print dialog) for the page to tell, or null
// when the print left its scope before anything was sent.
export async function printReceipt(
  transaction: ReceiptTransaction | null | undefined,
  storeName: string | null | undefined,
  design?: ReceiptDesign | null,
  guard: PrintGuard = () => true,
): Promise<string | null> {
  if (!transaction || typeof transaction.id !== 'number' || !Number.isFinite(transaction.id)) {
    throw new Error(INVALID_TRANSACTION);
  }
  const name = requireStoreName(storeName);
  await detectPrintAgent();
  if (!guard()) return null;

  const preferred = await settlePreferredPrinter(
    () => androidThermalBridge() != null || hasShellCommandBridge() || printTransportKind() === 'agent',
    guard,
  );
  if (preferred === undefined) return null;

  const connected = isReceiptPrinterConnected();
  const native = hasNativePrintTransport();
  let logo: LogoRaster | null = null;
  if ((connected || (preferred && native)) && design) logo = await loadReceiptLogoRaster(design);
  if (!guard()) return null;

  if (connected || (preferred && native)) {
    const printer = preferred ?? LIVE_PORT_PRINTER;
    const settings = preferred ? readReceiptSettings(preferred.id) : { ...defaultReceiptSettings };
    await sendEscPos(printer, buildReceiptEscPos(transaction, name, settings, design, logo));
    return printer === LIVE_PORT_PRINTER ? printer.name : printerPlace(printer);
  }
  if (!native && browserOffersBluetoothOrSerial()) throw new Error(CONNECT_PRINTER_FIRST);
  await printReceiptAsHtml(transaction, name, design, guard);
  return guard() ? SYSTEM_PRINT_PLACE : null;
}

export async function printDocument(document: PrintDocument, signal?: AbortSignal | null, guard?: PrintGuard | null): Promise<void> {
  assertPrintScope(signal, guard);
  if (document.escPos) {
    await detectPrintAgent();
    assertPrintScope(signal, guard);
    const inScope = () => {
      assertPrintScope(signal, guard);
      return true;
    };
    const preferred = await settlePreferredPrinter(
      () => typeof androidPrintBridge()?.listPrinters === 'function' || hasShellCommandBridge() || printTransportKind() === 'agent',
      inScope,
    );
    const native = hasNativePrintTransport();
    if (isReceiptPrinterConnected() || (preferred && native)) {
      assertPrintScope(signal, guard);
      await sendEscPos(preferred ?? LIVE_PORT_PRINTER, document.escPos, signal, guard);
      return;
    }
    if (!native && browserOffersBluetoothOrSerial()) throw new Error(CONNECT_PRINTER_FIRST);
  }

  await printDocumentAsHtml(document, signal, guard);
}
