// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buildReceiptEscPos, defaultReceiptSettings, normalizeReceiptDesign } from './escpos';
import { PRINT_ROOT_ID } from './html';
import { loadPreferredPrinter, savePreferredPrinter } from './printerChoice/preferredPrinter';
import { saveReceiptSettings } from './printerChoice/receiptSettingsStore';
import {
  CONNECT_PRINTER_FIRST,
  INVALID_TRANSACTION,
  LIVE_PORT_PRINTER,
  NO_PRINT_SERVICE,
  PICK_PRINTER_FIRST,
  PRINTER_NOT_FOUND,
  printDocument,
  printReceipt,
} from './printRouting';
import { PRINT_SCOPE_CHANGED } from './printScope';
import { startFakeAgent, type FakeAgent } from './testSupport/fakeAgent';
import { FakeSerial, FakeSerialPort, installFakeSerial } from './testSupport/fakeSerial';
import { installFakeShell, type FakeShell } from './testSupport/fakeShell';
import { printerA, printerB, resetPrinting } from './testSupport/resetPrinting';
import { connectReceiptPrinter } from './transports/printers';
import type { PrintDocument } from './types';

const SALE = {
  id: 42,
  created_at: '2026-10-19T03:30:00.000Z',
  payment_method: 'cash',
  total_amount: 25_000,
  items: [{ product_name: 'Kopi susu', quantity: 2, price: 12_500 }],
};
const STORE = 'Toko Maju';
const DESIGN = normalizeReceiptDesign({ paperWidth: 80, footer: 'Sampai jumpa' });

const REPORT: PrintDocument = {
  markup: '<p>Laporan</p>',
  css: '',
  pageSize: '58mm auto',
  html: '<html><body><p>Laporan</p></body></html>',
  title: 'Laporan Mingguan',
  escPos: Uint8Array.of(27, 64, 65, 13, 10),
};

function desktopShell(printers: unknown[]): FakeShell {
  return installFakeShell({
    list_thermal_printers: () => printers,
    thermal_status: () => ({ ok: true, connected: false, printer: null }),
    print_thermal: () => null,
  });
}

const printedBytes = (shell: FakeShell) =>
  shell.calls.filter((call) => call.command === 'print_thermal').map((call) => (call.args as { data: number[] }).data);

let agent: FakeAgent | null = null;
beforeEach(resetPrinting);
afterEach(() => {
  agent?.stop();
  agent = null;
});

describe('printReceipt', () => {
  it.each([
    ['no transaction', null],
    ['an id that is not a number', { ...SALE, id: '42' }],
    ['an id that is not finite', { ...SALE, id: Number.NaN }],
  ])('refuses %s', async (_name, transaction) => {
    await expect(printReceipt(transaction as never, STORE, DESIGN)).rejects.toThrow(INVALID_TRANSACTION);
  });

  it('saves the only printer found and prints the composed receipt with its settings', async () => {
    const shell = desktopShell([printerA]);
    saveReceiptSettings(printerA.id, { feedLines: 4, cutMode: 'standard' });
    // Chosen by itself, so the answer names the port and its kind for the page to tell.
    await expect(printReceipt(SALE, STORE, DESIGN)).resolves.toBe('Printer A (/dev/ttyUSB0), USB');
    expect(loadPreferredPrinter()).toEqual(printerA);
    const expected = buildReceiptEscPos(SALE, STORE, { feedLines: 4, cutMode: 'standard' }, DESIGN, null);
    expect(printedBytes(shell)).toEqual([Array.from(expected)]);
    expect((shell.calls.at(-1)!.args as { printerId: string }).printerId).toBe(printerA.id);
  });

  it.each([
    ['two printers', [printerA, printerB], PICK_PRINTER_FIRST],
    ['no printer', [], PRINTER_NOT_FOUND],
  ])('with %s and no preferred printer prints nothing', async (_name, printers, text) => {
    const shell = desktopShell(printers);
    await expect(printReceipt(SALE, STORE, DESIGN)).rejects.toThrow(text);
    expect(printedBytes(shell)).toEqual([]);
  });

  it('prints on the preferred printer without listing', async () => {
    const shell = desktopShell([printerA, printerB]);
    savePreferredPrinter(printerB);
    await printReceipt(SALE, STORE, null);
    expect(shell.commands()).toEqual(['print_thermal']);
    expect(printedBytes(shell)).toEqual([Array.from(buildReceiptEscPos(SALE, STORE, defaultReceiptSettings, null))]);
  });

  it('prints through the agent when its probe answers', async () => {
    agent = startFakeAgent({
      'GET /v1/status': () => ({ body: { connected: true, ok: true, printer: printerA } }),
      'POST /v1/print': () => ({ body: { ok: true } }),
    });
    await printReceipt(SALE, STORE, DESIGN);
    const print = agent.calls.find((call) => call.path === '/v1/print')!;
    expect(print.body).toEqual({
      printerId: printerA.id,
      data: Array.from(buildReceiptEscPos(SALE, STORE, defaultReceiptSettings, DESIGN)),
    });
  });

  it('uses the live-port record and default settings on an open port without a preferred printer', async () => {
    const port = new FakeSerialPort();
    const serial = new FakeSerial();
    serial.nextChoice = port;
    installFakeSerial(serial);
    await connectReceiptPrinter();
    saveReceiptSettings(LIVE_PORT_PRINTER.id, { feedLines: 6 });
    savePreferredPrinter(null);
    await printReceipt(SALE, STORE, DESIGN);
    expect(port.written()).toEqual(Array.from(buildReceiptEscPos(SALE, STORE, defaultReceiptSettings, DESIGN)));
  });

  it('stops silently when the guard falls after the probe', async () => {
    const shell = desktopShell([printerA]);
    await expect(printReceipt(SALE, STORE, DESIGN, () => false)).resolves.toBeNull();
    expect(shell.calls).toEqual([]);
  });

  it.each([
    ['Web Serial', true, false, CONNECT_PRINTER_FIRST],
    ['Web Bluetooth', false, true, CONNECT_PRINTER_FIRST],
  ])('in a browser with %s and nothing connected', async (_name, serial, bluetooth, text) => {
    installFakeSerial(serial ? new FakeSerial() : null, bluetooth);
    await expect(printReceipt(SALE, STORE, DESIGN)).rejects.toThrow(text);
  });

  it('in a browser without serial or Bluetooth access prints the receipt through the page', async () => {
    let printed = '';
    const print = window.print;
    window.print = () => void (printed = document.getElementById(PRINT_ROOT_ID)?.textContent ?? '');
    try {
      await expect(printReceipt(SALE, STORE, DESIGN)).resolves.toBe('dialog cetak sistem');
    } finally {
      window.print = print;
    }
    expect(printed).toContain('Kopi susu');
    expect(printed).toContain('Sampai jumpa');
  });

  it('hands a receipt to the Android bridge as a whole document with its title', async () => {
    const printed: [string, string][] = [];
    window.LumaroAndroidPrint = { printHtml: (html, title) => void printed.push([html, title]) };
    await printReceipt(SALE, '  Toko   Maju ', DESIGN);
    expect(printed).toHaveLength(1);
    expect(printed[0][1]).toBe('Toko Maju - Struk #42');
    expect(printed[0][0]).toMatch(/^<!DOCTYPE html><html lang="id">/);
    expect(printed[0][0]).toContain('<title>Toko Maju - Struk #42</title>');
  });

  it('fails without any print facility', async () => {
    const print = window.print;
    window.print = undefined as never;
    try {
      await expect(printReceipt(SALE, STORE, DESIGN)).rejects.toThrow(NO_PRINT_SERVICE);
    } finally {
      window.print = print;
    }
  });
});

describe('printDocument', () => {
  it('sends a thermal document to the preferred printer', async () => {
    const shell = desktopShell([printerA, printerB]);
    savePreferredPrinter(printerA);
    await printDocument(REPORT, null, () => true);
    expect(printedBytes(shell)).toEqual([Array.from(REPORT.escPos!)]);
  });

  it('fails with the scope text and sends nothing when the guard falls between the probe and the send', async () => {
    const shell = desktopShell([printerA]);
    let checks = 0;
    const guard = () => (checks += 1) <= 2;
    await expect(printDocument(REPORT, null, guard)).rejects.toThrow(PRINT_SCOPE_CHANGED);
    expect(printedBytes(shell)).toEqual([]);
  });

  it('raises the reason of an aborted signal', async () => {
    const controller = new AbortController();
    controller.abort(new Error('Toko berganti'));
    await expect(printDocument(REPORT, controller.signal)).rejects.toThrow('Toko berganti');
  });

  it('hands a document to the Android bridge as HTML', async () => {
    const printed: [string, string][] = [];
    window.LumaroAndroidPrint = { printHtml: (html, title) => void printed.push([html, title]) };
    await printDocument({ ...REPORT, escPos: undefined });
    expect(printed).toEqual([[REPORT.html, REPORT.title]]);
  });
});
