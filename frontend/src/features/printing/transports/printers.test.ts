// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPreferredPrinter, PREFERRED_PRINTER_KEY, savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { startFakeAgent, type FakeAgent } from '@/features/printing/testSupport/fakeAgent';
import { CommandRejected, installFakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, printerB, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { AGENT_NOT_RESPONDING } from './agentClient';
import { connectReceiptPrinter, disconnectReceiptPrinters, isReceiptPrinterConnected, listReceiptPrinters } from './printers';
import { sendEscPos } from './sendEscPos';

const STATUS_IDLE = { 'GET /v1/status': () => ({ body: { connected: false, ok: true, printer: null } }) };

let agent: FakeAgent | null = null;
beforeEach(resetPrinting);
afterEach(() => {
  agent?.stop();
  agent = null;
});

describe('desktop commands', () => {
  it('lists printers and takes the connection belief from thermal_status', async () => {
    const shell = installFakeShell({
      list_thermal_printers: () => [printerA, printerB],
      thermal_status: () => ({ ok: true, connected: true, printer: printerA }),
    });
    expect(await listReceiptPrinters()).toEqual([printerA, printerB]);
    expect(isReceiptPrinterConnected()).toBe(true);
    shell.answer('thermal_status', () => ({ ok: false, connected: false, printer: null }));
    await listReceiptPrinters();
    expect(isReceiptPrinterConnected()).toBe(false);
  });

  it('connects nothing among several printers without an explicit choice, even a preferred one', async () => {
    const shell = installFakeShell({ list_thermal_printers: () => [printerA, printerB] });
    savePreferredPrinter(printerB);
    expect(await connectReceiptPrinter()).toEqual([printerA, printerB]);
    expect(shell.commands()).toEqual(['list_thermal_printers']);
    expect(isReceiptPrinterConnected()).toBe(false);
  });

  it('connects the chosen printer and remembers the record the command answers', async () => {
    const answered = { ...printerB, name: 'Printer B (COM)' };
    const shell = installFakeShell({ list_thermal_printers: () => [printerA, printerB], connect_thermal: () => answered });
    await connectReceiptPrinter(printerB);
    expect(shell.calls[1]).toEqual({ command: 'connect_thermal', args: { printerId: printerB.id } });
    expect(loadPreferredPrinter()).toEqual(answered);
    expect(isReceiptPrinterConnected()).toBe(true);
  });

  it('sends the bytes as an array of numbers', async () => {
    const shell = installFakeShell({ print_thermal: () => null });
    await sendEscPos(printerA, Uint8Array.of(27, 64, 0, 255));
    expect(shell.calls).toEqual([{ command: 'print_thermal', args: { printerId: printerA.id, data: [27, 64, 0, 255] } }]);
    expect(isReceiptPrinterConnected()).toBe(true);
  });
});

describe('local agent', () => {
  it('switching from A to B connects B', async () => {
    agent = startFakeAgent({
      'GET /v1/status': () => ({ body: { connected: true, ok: true, printer: printerA } }),
      'GET /v1/printers': () => ({ body: { ok: true, printers: [printerA, printerB] } }),
      'POST /v1/connect': (call) => ({
        body: { ok: true, printer: call.body && (call.body as { printerId: string }).printerId === printerB.id ? printerB : printerA },
      }),
    });
    await connectReceiptPrinter(printerB);
    const connect = agent.calls.find((call) => call.path === '/v1/connect')!;
    expect(connect.body).toEqual({ printerId: printerB.id });
    expect(connect.headers['content-type']).toBe('application/json');
    expect(loadPreferredPrinter()).toEqual(printerB);
  });

  it('keeps the picked record when the connect answer names no printer', async () => {
    agent = startFakeAgent({
      ...STATUS_IDLE,
      'GET /v1/printers': () => ({ body: { ok: true, printers: [printerA] } }),
      'POST /v1/connect': () => ({ body: { ok: true } }),
    });
    await connectReceiptPrinter();
    expect(loadPreferredPrinter()).toEqual(printerA);
    expect(isReceiptPrinterConnected()).toBe(true);
  });

  it('prints through POST /v1/print', async () => {
    agent = startFakeAgent({ ...STATUS_IDLE, 'POST /v1/print': () => ({ body: { ok: true } }) });
    await listReceiptPrinters().catch(() => {});
    await sendEscPos(printerA, Uint8Array.of(27, 64, 10));
    expect(agent.calls.at(-1)!.body).toEqual({ printerId: printerA.id, data: [27, 64, 10] });
  });

  // The agent waits 20 s for its worker and then answers on its own; the page must still be listening.
  it.each([
    ['POST /v1/print', () => sendEscPos(printerA, Uint8Array.of(27, 64))],
    ['POST /v1/connect', () => connectReceiptPrinter(printerA)],
  ])("%s shows the agent's own answer that comes after its 20 s wait for the worker", async (route, call) => {
    agent = startFakeAgent({
      ...STATUS_IDLE,
      'GET /v1/printers': () => ({ body: { ok: true, printers: [printerA] } }),
      [route]: () => ({ status: 503, body: { ok: false, error: 'Agen cetak belum siap.' }, delayMs: 20_500 }),
    });
    await listReceiptPrinters();
    vi.useFakeTimers();
    try {
      const outcome = call().then(
        () => 'resolved',
        (failure: unknown) => (failure instanceof Error ? failure.message : String(failure)),
      );
      await vi.advanceTimersByTimeAsync(20_500);
      expect(await outcome).toBe('Agen cetak belum siap.');
    } finally {
      vi.useRealTimers();
    }
  });

  it('disconnect with the agent gone still clears the belief and the preferred printer', async () => {
    agent = startFakeAgent({
      ...STATUS_IDLE,
      'GET /v1/printers': () => ({ body: { ok: true, printers: [printerA] } }),
      'POST /v1/connect': () => ({ body: { ok: true, printer: printerA } }),
    });
    await connectReceiptPrinter();
    agent.stop();
    agent = null;
    await disconnectReceiptPrinters();
    expect(isReceiptPrinterConnected()).toBe(false);
    expect(localStorage.getItem(PREFERRED_PRINTER_KEY)).toBeNull();
  });
});

describe('error texts reach the caller unchanged', () => {
  it.each([
    ['a desktop rejection', 'Printer lama merespons. Nyalakan ulang printer, lalu Hubungkan lagi.'],
    ['a shell argument error', 'invalid args `data` for command `print_thermal`: command print_thermal missing required key data'],
  ])('%s', async (_name, text) => {
    installFakeShell({
      print_thermal: () => {
        throw new CommandRejected(text);
      },
    });
    await expect(sendEscPos(printerA, Uint8Array.of(1))).rejects.toThrow(new Error(text));
  });

  it.each([
    ['an agent refusal with its own text', 409, { error: 'Isi struk tidak valid.', ok: false }, 'Isi struk tidak valid.'],
    ['a worker that is not ready', 503, { error: 'Agen cetak belum siap.', ok: false }, 'Agen cetak belum siap.'],
    ['a refusal without a text', 500, {}, AGENT_NOT_RESPONDING],
    ['a 200 answer with ok false', 200, { ok: false }, AGENT_NOT_RESPONDING],
  ])('%s', async (_name, status, body, text) => {
    agent = startFakeAgent({ ...STATUS_IDLE, 'POST /v1/print': () => ({ status, body }) });
    await listReceiptPrinters().catch(() => {});
    await expect(sendEscPos(printerA, Uint8Array.of(1))).rejects.toThrow(new Error(text));
  });

  it('a failed connect leaves the preferred printer in place', async () => {
    savePreferredPrinter(printerA);
    installFakeShell({
      list_thermal_printers: () => [printerA, printerB],
      connect_thermal: () => {
        throw new CommandRejected('Printer tidak ditemukan.');
      },
    });
    await expect(connectReceiptPrinter(printerB)).rejects.toThrow('Printer tidak ditemukan.');
    expect(loadPreferredPrinter()).toEqual(printerA);
  });
});

describe('preferred printer', () => {
  it('reads unreadable storage as none', () => {
    localStorage.setItem(PREFERRED_PRINTER_KEY, '{not json');
    expect(loadPreferredPrinter()).toBeNull();
  });
});
