// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import AiDraftReview from './AiDraftReview';
import { normalizeAiDrafts, type AiDraft } from './draftModel';
import {
  COMMIT_UNCERTAIN_TEXT,
  DRAFT_CONFLICT_TEXT,
  DRAFT_FORBIDDEN_TEXT,
  DRAFT_REFUSED_TEXT,
  DRAFT_REQUEST_TIMEOUT_MS,
  SAVE_UNCERTAIN_TEXT,
} from './draftRequests';

vi.mock('@/lib/api/authHeaders', () => ({
  STORE_HEADER: 'X-Lumaro-Organization',
  // The page's current store is another one than the card's.
  authHeaders: async (extra: Record<string, string>) => ({ ...extra, Accept: 'application/json', 'x-lumaro-organization': 'store-now' }),
}));

const XSS = '<img src=x onerror="window.__x=1">';
const STORE = { storeId: 'store-1', storeName: 'Warung Sari' };

interface Call {
  url: string;
  headers: Record<string, string>;
  body: Record<string, unknown>;
}
let calls: Call[];
let answers: (() => Promise<Response>)[];
const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

beforeEach(() => {
  calls = [];
  answers = [];
  vi.stubGlobal('fetch', (url: string, init: RequestInit) => {
    calls.push({ url, headers: init.headers as Record<string, string>, body: JSON.parse(String(init.body)) });
    const next = answers.shift() ?? (() => Promise.resolve(json({ id: 1 })));
    // As fetch does: an aborted request rejects, whatever its answer would have been.
    const signal = init.signal!;
    return Promise.race([
      next(),
      new Promise<never>((_, reject) => signal.addEventListener('abort', () => reject(signal.reason), { once: true })),
    ]);
  });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const productDraft = (values: Record<string, unknown> = {}): AiDraft =>
  normalizeAiDrafts([{ kind: 'product', values: { name: 'Kopi Susu', price: 15000, cogs: 9000, stock: 10, description: '', ...values } }])[0];

const field = (label: string) => screen.getByLabelText(label, { exact: false }) as HTMLInputElement;
const consentBox = () => screen.getByRole('checkbox') as HTMLInputElement;
const saveButton = () => screen.getByRole('button', { name: /Simpan ke Lumaro|Memproses/ });
const type = (label: string, text: string) => fireEvent.change(field(label), { target: { value: text } });
const tick = () => fireEvent.click(consentBox());
const commits = () => calls.filter((c) => c.url.endsWith('/ai-chat/draft-commit'));

describe('AiDraftReview: consent', () => {
  it('shows the card of a product draft with its values as text', () => {
    render(<AiDraftReview draft={productDraft({ name: XSS, description: XSS })} {...STORE} />);
    expect(screen.getByRole('region', { name: 'Draf product' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Tinjau draf produk · Warung Sari' })).toBeTruthy();
    expect(field('Nama produk').value).toBe(XSS);
    expect(document.querySelector('img')).toBeNull();
    expect((window as { __x?: unknown }).__x).toBeUndefined();
  });

  it('never sends a commit without the ticked consent: not by Enter, not by a click on the disabled button', async () => {
    render(<AiDraftReview draft={productDraft()} {...STORE} />);
    fireEvent.submit(field('Nama produk').form!);
    fireEvent.keyDown(field('Nama produk'), { key: 'Enter' });
    expect((saveButton() as HTMLButtonElement).disabled).toBe(true);
    saveButton().removeAttribute('disabled');
    saveButton().click();
    await act(async () => {});
    expect(calls).toEqual([]);
  });

  it('clears the consent on every edit, so the next save needs a new tick', async () => {
    render(<AiDraftReview draft={productDraft()} {...STORE} />);
    for (const edit of [() => type('Nama produk', 'Kopi Susu Besar'), () => type('Harga jual', '16.000'), () => type('Stok awal', '')]) {
      tick();
      expect(consentBox().checked).toBe(true);
      edit();
      expect(consentBox().checked).toBe(false);
    }
    fireEvent.submit(field('Nama produk').form!);
    await act(async () => {});
    expect(calls).toEqual([]);
  });

  it('keeps the typed spaces while typing and sends the trimmed draft for the card store, once', async () => {
    render(<AiDraftReview draft={productDraft()} {...STORE} />);
    type('Nama produk', 'Kopi ');
    expect(field('Nama produk').value).toBe('Kopi ');
    type('Nama produk', '  Kopi Susu  ');
    tick();
    fireEvent.submit(field('Nama produk').form!);
    await screen.findByText('Tersimpan di Warung Sari · ID 1');
    expect(commits()).toHaveLength(1);
    const [{ url, headers, body }] = commits();
    expect(url).toBe('/api/ai-chat/draft-commit');
    expect(Object.entries(headers).filter(([k]) => k.toLowerCase() === 'x-lumaro-organization')).toEqual([['X-Lumaro-Organization', 'store-1']]);
    expect(body).toEqual({
      organization_id: 'store-1',
      draft: { kind: 'product', values: { name: 'Kopi Susu', price: 15000, cogs: 9000, stock: 10, description: '' } },
      confirmed: true,
      idempotency_key: expect.stringMatching(/^[0-9a-f-]{36}$/),
      receipt: null,
    });
  });

  it('trims a text when its field is left', () => {
    render(<AiDraftReview draft={productDraft()} {...STORE} />);
    type('Nama produk', ' Teh  ');
    fireEvent.blur(field('Nama produk'));
    expect(field('Nama produk').value).toBe('Teh');
  });

  it('does not offer the save of an incomplete draft', () => {
    render(<AiDraftReview draft={productDraft({ cogs: null })} {...STORE} />);
    tick();
    expect((saveButton() as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('AiDraftReview: outcomes', () => {
  it.each<[string, () => Promise<Response>, string]>([
    ['403', async () => json({}, 403), DRAFT_FORBIDDEN_TEXT],
    ['409', async () => json({}, 409), DRAFT_CONFLICT_TEXT],
    ['400', async () => json({ message: 'x' }, 400), DRAFT_REFUSED_TEXT],
    ['500', async () => json({}, 500), DRAFT_REFUSED_TEXT],
    ['an id that is no integer', async () => json({ id: '12' }), COMMIT_UNCERTAIN_TEXT],
    ['an id of 1.5', async () => json({ id: 1.5 }), COMMIT_UNCERTAIN_TEXT],
    ['a body that is not JSON', async () => new Response('<html>', { status: 200 }), COMMIT_UNCERTAIN_TEXT],
    ['a lost connection', async () => Promise.reject(new TypeError('Failed to fetch')), SAVE_UNCERTAIN_TEXT],
  ])('after %s it says so, keeps draft and consent, and the retry reuses the key', async (_, failure, text) => {
    answers = [failure, async () => json({ id: 42 })];
    render(<AiDraftReview draft={productDraft()} {...STORE} />);
    tick();
    fireEvent.click(saveButton());
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    expect(consentBox().checked).toBe(true);
    expect(field('Nama produk').value).toBe('Kopi Susu');
    fireEvent.click(saveButton());
    await screen.findByText('Tersimpan di Warung Sari · ID 42');
    expect(screen.queryByRole('alert')).toBeNull();
    const [first, second] = commits();
    expect(second.body.idempotency_key).toBe(first.body.idempotency_key);
  });

  it('ends a commit that gets no answer after 60 s with the uncertain outcome; the retry reuses the key', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    answers = [() => new Promise<Response>(() => undefined), async () => json({ id: 5 })];
    render(<AiDraftReview draft={productDraft()} {...STORE} />);
    tick();
    fireEvent.click(saveButton());
    await act(async () => {});
    expect(saveButton().textContent).toBe('Memproses…');
    expect(field('Nama produk').disabled).toBe(true);
    await act(async () => {
      vi.advanceTimersByTime(DRAFT_REQUEST_TIMEOUT_MS - 1);
    });
    expect(screen.queryByRole('alert')).toBeNull();
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.getByRole('alert').textContent).toBe(SAVE_UNCERTAIN_TEXT);
    fireEvent.click(saveButton());
    await act(async () => {});
    expect(screen.getByText('Tersimpan di Warung Sari · ID 5')).toBeTruthy();
    expect(commits()[1].body.idempotency_key).toBe(commits()[0].body.idempotency_key);
  });

  it('after the save it cannot send again, and a card mounted again for the same draft stays saved', async () => {
    const draft = productDraft();
    const first = render(<AiDraftReview draft={draft} {...STORE} />);
    tick();
    fireEvent.click(saveButton());
    await screen.findByText('Tersimpan di Warung Sari · ID 1');
    expect(field('Nama produk').disabled).toBe(true);
    expect(screen.queryByRole('button', { name: 'Simpan ke Lumaro' })).toBeNull();
    fireEvent.submit(field('Nama produk').form!);
    first.unmount();

    render(<AiDraftReview draft={draft} {...STORE} />);
    expect(screen.getByText('Tersimpan di Warung Sari · ID 1')).toBeTruthy();
    expect(screen.queryByRole('checkbox')).toBeNull();
    fireEvent.submit(field('Nama produk').form!);
    await act(async () => {});
    expect(commits()).toHaveLength(1);
  });

  it('lands the answer of a commit whose card went away in the card mounted next', async () => {
    let answer!: (response: Response) => void;
    answers = [() => new Promise<Response>((resolve) => (answer = resolve))];
    const draft = productDraft();
    const first = render(<AiDraftReview draft={draft} {...STORE} />);
    tick();
    fireEvent.click(saveButton());
    await act(async () => {});
    first.unmount();
    render(<AiDraftReview draft={draft} {...STORE} />);
    expect(saveButton().textContent).toBe('Memproses…');
    await act(async () => answer(json({ id: 9 })));
    await waitFor(() => expect(screen.getByText('Tersimpan di Warung Sari · ID 9')).toBeTruthy());
    expect(commits()).toHaveLength(1);
  });

  it('gives another draft of the same values its own card and key', async () => {
    render(
      <>
        <AiDraftReview draft={productDraft()} {...STORE} />
        <AiDraftReview draft={productDraft()} {...STORE} />
      </>,
    );
    const boxes = screen.getAllByRole('checkbox');
    const buttons = screen.getAllByRole('button', { name: 'Simpan ke Lumaro' });
    boxes.forEach((box) => fireEvent.click(box));
    buttons.forEach((button) => fireEvent.click(button));
    await waitFor(() => expect(screen.getAllByText(/^Tersimpan di Warung Sari/)).toHaveLength(2));
    expect(new Set(commits().map((c) => c.body.idempotency_key)).size).toBe(2);
  });
});

describe('AiDraftReview: a closed sale draft', () => {
  it('says what it holds, and nothing was saved', () => {
    const [sale] = normalizeAiDrafts([
      { kind: 'sale', values: { date: '', items: [{ name: 'Kopi', product_id: 1, quantity: 2 }, { name: 'Teh', quantity: 1 }] } },
    ]);
    render(<AiDraftReview draft={sale} {...STORE} />);
    expect(screen.getByRole('heading', { name: 'Draf penjualan · Warung Sari' })).toBeTruthy();
    expect(screen.getByText('2 item · tanggal belum terbaca. Belum ada data disimpan.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Tinjau draf penjualan' })).toBeTruthy();
    expect(screen.queryByRole('checkbox')).toBeNull();
  });
});
