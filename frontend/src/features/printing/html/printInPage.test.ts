// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PRINT_SCOPE_CHANGED } from '@/features/printing/printScope';
import type { PrintDocument } from '@/features/printing/types';
import { PRINT_CANCELLED, PRINT_CLEANUP_LIMIT_MS, PRINT_ROOT_ID, PRINT_STYLE_ID, printInPage } from './printInPage';

const SALE = {
  id: 7,
  created_at: null,
  payment_method: 'cash',
  total_amount: 5000,
  items: [{ product_name: 'Teh', quantity: 1, price: 5000 }],
};
const LOGO = { logoDataUrl: 'data:image/png;base64,iVBORw0KGgo=' };
const REPORT: PrintDocument = {
  markup: '<article class="lumaro-report"><h1>Laporan</h1></article>',
  css: '.lumaro-report { width: 100%; }',
  pageSize: 'A4',
  html: '',
  title: 'Laporan',
};

const roots = () => document.querySelectorAll(`#${PRINT_ROOT_ID}`).length;
const styles = () => document.querySelectorAll(`#${PRINT_STYLE_ID}`).length;

interface PrintCall {
  rootText: string;
  elements: [number, number];
  at: number;
}

/** A page print that records what it saw; `afterprint` follows at once unless told otherwise, as in Chromium. */
function stubPrint(afterPrint: 'at once' | 'never' = 'at once'): PrintCall[] {
  const calls: PrintCall[] = [];
  window.print = () => {
    calls.push({ rootText: document.getElementById(PRINT_ROOT_ID)?.textContent ?? '', elements: [roots(), styles()], at: Date.now() });
    if (afterPrint === 'at once') window.dispatchEvent(new Event('afterprint'));
  };
  return calls;
}

let decode: (image: HTMLImageElement) => Promise<void>;

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => setTimeout(() => callback(performance.now()), 16));
  decode = () => Promise.resolve();
  Object.defineProperty(HTMLImageElement.prototype, 'decode', {
    configurable: true,
    value(this: HTMLImageElement) {
      return decode(this);
    },
  });
  document.body.innerHTML = '<main id="page">Kasir</main>';
  document.head.innerHTML = '';
});
afterEach(() => {
  vi.runOnlyPendingTimers();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('receipt in the page', () => {
  it('prints the receipt alone: hidden on screen, the only thing shown in print media', async () => {
    const calls = stubPrint();
    const printing = printInPage(SALE, 'Toko Maju', { paperWidth: 80 });
    await vi.advanceTimersByTimeAsync(40);
    await printing;
    expect(calls).toHaveLength(1);
    expect(calls[0].rootText).toContain('Teh');
    const root = document.getElementById(PRINT_ROOT_ID)!;
    expect(root.getAttribute('aria-hidden')).toBe('true');
    expect(getComputedStyle(root).display).toBe('none');
    const css = document.getElementById(PRINT_STYLE_ID)!.textContent!;
    expect(css).toMatch(/@media print \{\n@page \{ size: 80mm auto; margin: 0; \}\nbody > \* \{ display: none !important; \}/);
    expect(css).toContain(`#${PRINT_ROOT_ID} { display: block !important; }`);
    expect(css).toContain('.lumaro-receipt__total');
    expect(document.getElementById('page')!.outerHTML).toBe('<main id="page">Kasir</main>');
  });

  it('two prints in a row keep one container and one style element, and none a second later', async () => {
    const calls = stubPrint();
    const first = printInPage(SALE, 'Toko', null);
    await vi.advanceTimersByTimeAsync(40);
    await first;
    const second = printInPage({ ...SALE, id: 8 }, 'Toko', null);
    await vi.advanceTimersByTimeAsync(40);
    await second;
    expect(calls.map((call) => call.elements)).toEqual([
      [1, 1],
      [1, 1],
    ]);
    await vi.advanceTimersByTimeAsync(960);
    // The first print's removal took only its own elements: the second's stay until their own second is up.
    expect([roots(), styles()]).toEqual([1, 1]);
    await vi.advanceTimersByTimeAsync(40);
    expect([roots(), styles()]).toEqual([0, 0]);
    expect(document.body.children).toHaveLength(1);
  });

  it('waits for the logo to decode, and opens no dialog when the guard falls meanwhile', async () => {
    const calls = stubPrint();
    let decoded: () => void = () => {};
    decode = (image) =>
      image.classList.contains('lumaro-receipt__logo') ? new Promise((resolve) => (decoded = resolve)) : Promise.resolve();
    let current = true;
    const printing = printInPage(SALE, 'Toko', LOGO, () => current);
    await vi.advanceTimersByTimeAsync(500);
    expect(calls).toHaveLength(0);
    current = false;
    decoded();
    await vi.advanceTimersByTimeAsync(40);
    await expect(printing).resolves.toBeUndefined();
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1000);
    expect([roots(), styles()]).toEqual([0, 0]);
  });

  it('stops with the decoding error of a damaged logo before any dialog, and cleans up', async () => {
    const calls = stubPrint();
    const broken = new DOMException('The source image cannot be decoded.', 'EncodingError');
    decode = (image) => (image.classList.contains('lumaro-receipt__logo') ? Promise.reject(broken) : Promise.resolve());
    await expect(printInPage(SALE, 'Toko', LOGO)).rejects.toBe(broken);
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1000);
    expect([roots(), styles()]).toEqual([0, 0]);
  });

  it('keeps the printout until afterprint when the engine lays the pages out after print() returned', async () => {
    stubPrint('never');
    const printing = printInPage(SALE, 'Toko', null);
    await vi.advanceTimersByTimeAsync(40);
    await printing;
    await vi.advanceTimersByTimeAsync(5000);
    expect([roots(), styles()]).toEqual([1, 1]);
    window.dispatchEvent(new Event('afterprint'));
    expect([roots(), styles()]).toEqual([0, 0]);
  });

  it('keeps a printout without afterprint for seconds, not a minute', async () => {
    stubPrint('never');
    const printing = printInPage(SALE, 'Toko', null);
    await vi.advanceTimersByTimeAsync(40);
    await printing;
    await vi.advanceTimersByTimeAsync(3_000);
    expect(roots()).toBe(1);
    await vi.advanceTimersByTimeAsync(12_000);
    expect([roots(), styles()]).toEqual([0, 0]);
  });

  it('removes the printout at the limit when no afterprint ever comes', async () => {
    const calls = stubPrint('never');
    const printing = printInPage(SALE, 'Toko', null);
    await vi.advanceTimersByTimeAsync(40);
    await printing;
    await vi.advanceTimersByTimeAsync(calls[0].at + PRINT_CLEANUP_LIMIT_MS - 1 - Date.now());
    expect(roots()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect([roots(), styles()]).toEqual([0, 0]);
  });
});

describe('document in the page', () => {
  it('prints with the document page size and style sheet', async () => {
    const calls = stubPrint();
    const printing = printInPage(REPORT, null, () => true);
    await vi.advanceTimersByTimeAsync(40);
    await printing;
    expect(calls[0].rootText).toBe('Laporan');
    expect(document.getElementById(PRINT_STYLE_ID)!.textContent).toContain('@page { size: A4; margin: 0; }\n');
    await vi.advanceTimersByTimeAsync(1000);
    expect([roots(), styles()]).toEqual([0, 0]);
  });

  it.each([
    ['an abort before the wait', 0, new Error('Toko berganti'), 'Toko berganti'],
    ['an abort during the wait', 10, new Error('Toko berganti'), 'Toko berganti'],
    ['an abort without a reason', 10, undefined, PRINT_CANCELLED],
  ])('%s fails with its reason and removes the elements at once', async (_name, afterMs, reason, text) => {
    const calls = stubPrint();
    const controller = new AbortController();
    // A signal whose reason is left out, as some hosts deliver them.
    const signal = reason ? controller.signal : Object.assign(new EventTarget(), { aborted: false, reason: undefined });
    const abort = () => {
      if (reason) controller.abort(reason);
      else {
        Object.assign(signal, { aborted: true });
        signal.dispatchEvent(new Event('abort'));
      }
    };
    if (afterMs === 0) abort();
    else setTimeout(abort, afterMs);
    const printing = printInPage(REPORT, signal as AbortSignal, () => true);
    const failed = expect(printing).rejects.toThrow(text);
    await vi.advanceTimersByTimeAsync(afterMs);
    await failed;
    expect(calls).toHaveLength(0);
    expect([roots(), styles()]).toEqual([0, 0]);
  });

  it('raises the scope text when the guard falls, and cleans up', async () => {
    const calls = stubPrint();
    const printing = printInPage(REPORT, new AbortController().signal, () => false);
    const failed = expect(printing).rejects.toMatchObject({ name: 'AbortError', message: PRINT_SCOPE_CHANGED });
    await vi.advanceTimersByTimeAsync(40);
    await failed;
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1000);
    expect([roots(), styles()]).toEqual([0, 0]);
  });
});
