// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPreferredPrinter, PRINTER_CHANGED_EVENT } from '@/features/printing/printerChoice/preferredPrinter';
import { startFakeAgent, type FakeAgent } from '@/features/printing/testSupport/fakeAgent';
import { installFakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { detectPrintAgent } from './agentClient';
import { connectReceiptPrinter, isReceiptPrinterConnected } from './printers';
import { hasNativePrintTransport, printTransportKind } from './transportKind';

const ANDROID_UA = 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 Chrome/138.0 Mobile Safari/537.36';

function setUserAgent(userAgent: string) {
  Object.defineProperty(navigator, 'userAgent', { value: userAgent, configurable: true });
}

const statusRoute =
  (body: unknown, delayMs = 0) =>
  () => ({ body, delayMs });

let agent: FakeAgent | null = null;

beforeEach(resetPrinting);
afterEach(() => {
  agent?.stop();
  agent = null;
  setUserAgent('Mozilla/5.0 (X11; Linux x86_64) jsdom');
});

describe('transport kind', () => {
  it.each([
    ['the Android print bridge', { android: true }, 'android'],
    ['the shell bridge under an Android user agent', { shell: true, androidUa: true }, 'android'],
    ['the shell bridge wins over a running agent', { shell: true, agent: true }, 'desktop'],
    ['a running agent without bridges', { agent: true }, 'agent'],
    ['nothing at all', {}, 'browser'],
  ] as const)('%s gives %s', async (_name, setup: { android?: boolean; shell?: boolean; androidUa?: boolean; agent?: boolean }, kind) => {
    if (setup.android) window.LumaroAndroidPrint = {};
    if (setup.shell) installFakeShell();
    if (setup.androidUa) setUserAgent(ANDROID_UA);
    if (setup.agent) {
      agent = startFakeAgent({ 'GET /v1/status': statusRoute({ connected: false, ok: true, printer: null }) });
    }
    expect(await detectPrintAgent()).toBe(kind);
    expect(printTransportKind()).toBe(kind);
    expect(hasNativePrintTransport()).toBe(kind !== 'browser');
  });

  it('never probes the agent inside the shell, even while it runs', async () => {
    agent = startFakeAgent({ 'GET /v1/status': statusRoute({ connected: true, ok: true, printer: printerA }) });
    installFakeShell();
    await detectPrintAgent();
    expect(agent.calls).toEqual([]);
    expect(loadPreferredPrinter()).toBeNull();
  });
});

describe('agent probe', () => {
  const IDLE = { connected: false, ok: true, printer: null };

  // The clock is fake: only the answer's delay against the 250 ms limit decides, never the machine's load.
  it.each([
    ['a prompt answer', 0, 'agent'],
    ['an answer just inside the limit', 249, 'agent'],
    ['an answer just past the limit', 251, 'browser'],
    ['an answer far past the limit', 400, 'browser'],
  ] as const)('%s (%i ms) gives %s', async (_name, delayMs, kind) => {
    vi.useFakeTimers();
    agent = startFakeAgent({ 'GET /v1/status': statusRoute(IDLE, delayMs) });
    const probe = detectPrintAgent();
    await vi.advanceTimersByTimeAsync(delayMs);
    expect(await probe).toBe(kind);
    expect(printTransportKind()).toBe(kind);
  });

  it('counts an agent slower than 250 ms as absent, and as present again once it answers in time', async () => {
    vi.useFakeTimers();
    agent = startFakeAgent({ 'GET /v1/status': statusRoute(IDLE, 400) });
    const slow = detectPrintAgent();
    await vi.advanceTimersByTimeAsync(400);
    expect(await slow).toBe('browser');
    agent.route('GET /v1/status', statusRoute(IDLE, 30));
    const prompt = detectPrintAgent();
    await vi.advanceTimersByTimeAsync(30);
    expect(await prompt).toBe('agent');
  });

  it('sends its headers and makes the reported printer the preferred one', async () => {
    agent = startFakeAgent({ 'GET /v1/status': statusRoute({ connected: true, ok: true, printer: printerA }) });
    let events = 0;
    window.addEventListener(PRINTER_CHANGED_EVENT, () => (events += 1));
    await detectPrintAgent();
    expect(agent.calls[0].headers.accept).toBe('application/json');
    expect(agent.calls[0].headers['content-type']).toBeUndefined();
    expect(loadPreferredPrinter()).toEqual(printerA);
    expect(events).toBe(1);
    expect(isReceiptPrinterConnected()).toBe(true);
  });

  it('forgets a connection made through an agent that has since gone away', async () => {
    agent = startFakeAgent({
      'GET /v1/status': statusRoute({ connected: false, ok: true, printer: null }),
      'GET /v1/printers': () => ({ body: { ok: true, printers: [printerA] } }),
      'POST /v1/connect': () => ({ body: { ok: true, printer: printerA } }),
    });
    await connectReceiptPrinter(printerA);
    expect(isReceiptPrinterConnected()).toBe(true);
    agent.stop();
    agent = null;
    expect(await detectPrintAgent()).toBe('browser');
    expect(isReceiptPrinterConnected()).toBe(false);
    expect(loadPreferredPrinter()).toEqual(printerA);
  });

  it('keeps the desktop belief: the probe is not made there', async () => {
    installFakeShell({
      list_thermal_printers: () => [printerA],
      connect_thermal: () => printerA,
    });
    await connectReceiptPrinter(printerA);
    await detectPrintAgent();
    expect(isReceiptPrinterConnected()).toBe(true);
  });
});
