// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AI_INTERRUPTED_TEXT } from '@/lib/ai/aiChat';
import AiChatPage from './AiChatPage';

const session = vi.hoisted(() => ({ token: 'token-a', user: { id: 'u1' }, store: { id: 's1', name: 'Warung Sari' } }));
vi.mock('@/lib/session/sessionToken', () => ({ getSessionToken: () => session.token }));
vi.mock('@/lib/api/authHeaders', () => ({ authHeaders: async (extra: Record<string, string>) => ({ ...extra }) }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: session.user }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => ({ currentOrganization: session.store }) }));

const XSS = '<img src=x onerror="window.__x=1">';
const encoder = new TextEncoder();

// A chat answer the test writes block by block.
function openStream() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  return {
    response: new Response(body, { headers: { 'Content-Type': 'text/event-stream' } }),
    send: (event: string, data: unknown) => controller.enqueue(encoder.encode(`event: ${event}\r\ndata: ${JSON.stringify(data)}\r\n\r\n`)),
    end: () => controller.close(),
  };
}

let status: Record<string, unknown>;
let chatAnswers: (() => Response | Promise<Response>)[];
let calls: { method: string; path: string; body: unknown }[];
const json = (body: unknown, code = 200) =>
  new Response(JSON.stringify(body), { status: code, headers: { 'Content-Type': 'application/json' } });

beforeEach(() => {
  session.token = 'token-a';
  session.user = { id: 'u1' };
  status = { available: true, byok_configured: false, quota: { percentage: 90, remaining: 270000, allowance: 300000, reserved: 0 } };
  chatAnswers = [];
  calls = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      const path = url.replace(/^\/api\/ai\//, '');
      const method = init.method ?? 'GET';
      calls.push({ method, path, body: init.body ? JSON.parse(String(init.body)) : undefined });
      if (path === 'status') return json(status);
      if (path.startsWith('conversations?')) return json({ conversations: [] });
      if (path === 'conversations') return json({ id: 'c1' }, 201);
      if (path === 'chat') return chatAnswers.shift()!();
      if (path.startsWith('actions/')) return json({ id: 'a1', status: 'completed', result: null });
      if (path === 'byok') return json({ byok_configured: true });
      return json({}, 404);
    }),
  );
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const chatPosts = () => calls.filter((c) => c.path === 'chat');
const action = (over: Record<string, unknown> = {}) => ({
  id: 'a1',
  tool: 'adjust_stock',
  arguments: { new_stock: 20, reason: XSS, idempotency_key: 'idem-secret-123' },
  status: 'pending',
  expires_at: new Date(Date.now() + 60_000).toISOString(),
  ...over,
});

async function ask(text = 'Produk apa yang stoknya menipis?') {
  const send = await screen.findByRole('button', { name: 'Kirim ↑' });
  fireEvent.change(screen.getByLabelText('Pesan untuk Lumaro AI'), { target: { value: text } });
  await waitFor(() => expect((send as HTMLButtonElement).disabled).toBe(false));
  fireEvent.click(send);
}

describe('AiChatPage', () => {
  it('streams the answer as text, shows the action without its idempotency key, and sends once', async () => {
    const stream = openStream();
    chatAnswers.push(() => stream.response);
    render(<AiChatPage />);
    await ask();
    await screen.findByText('Menyiapkan jawaban…');
    fireEvent.click(screen.getByRole('button', { name: 'Memproses…' }));
    act(() => stream.send('text', { text: `Stok menipis: ${XSS}` }));
    act(() => stream.send('action', action()));
    act(() => stream.send('done', { actions: [action()] }));
    act(() => stream.end());
    await screen.findByText(`Stok menipis: ${XSS}`);
    expect(document.querySelector('img')).toBeNull();
    expect((window as { __x?: number }).__x).toBeUndefined();
    expect(screen.getAllByText('Ubah stok')).toHaveLength(1);
    expect(screen.getByText(XSS)).toBeTruthy();
    expect(document.body.textContent).not.toContain('idem-secret-123');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Kirim ↑' })).toBeTruthy());
    expect(chatPosts()).toHaveLength(1);
    expect(chatPosts()[0].body).toMatchObject({
      conversation_id: 'c1',
      organization_id: 's1',
      mode: 'free',
      message: 'Produk apa yang stoknya menipis?',
    });
  });

  it('shows the interrupted text when the stream ends without done, and never sends again', async () => {
    const stream = openStream();
    chatAnswers.push(() => stream.response);
    render(<AiChatPage />);
    await ask();
    act(() => stream.send('text', { text: 'Sebagian ' }));
    act(() => stream.end());
    expect((await screen.findByRole('alert')).textContent).toBe(AI_INTERRUPTED_TEXT);
    expect(screen.getByText('Sebagian')).toBeTruthy();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(chatPosts()).toHaveLength(1);
  });

  it.each([
    [
      'a refusal by code',
      () => json({ code: 'QUOTA_EXHAUSTED' }, 429),
      'Sisa kuota belum cukup untuk permintaan ini. Gunakan BYOK atau tunggu reset bulanan.',
    ],
    [
      'a network failure',
      () => Promise.reject(new TypeError('Failed to fetch')),
      'Permintaan AI belum dapat diselesaikan. Periksa riwayat sebelum mencoba lagi.',
    ],
    ['a running status', () => json({ status: 'running' }), 'Permintaan ini masih berjalan. Muat ulang riwayat setelah selesai.'],
  ])('words %s and sends nothing more', async (_name, answer, text) => {
    chatAnswers.push(answer);
    render(<AiChatPage />);
    await ask();
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    expect(chatPosts()).toHaveLength(1);
  });

  it('lets no more text land once another account signed in during the stream', async () => {
    const stream = openStream();
    chatAnswers.push(() => stream.response);
    render(<AiChatPage />);
    await ask();
    act(() => stream.send('text', { text: 'Awal ' }));
    await screen.findByText('Awal');
    session.token = 'token-b';
    act(() => stream.send('text', { text: 'RAHASIA' }));
    act(() => stream.send('done', { actions: [action()] }));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(document.body.textContent).not.toContain('RAHASIA');
    expect(screen.queryByText('Ubah stok')).toBeNull();
  });

  it('turns "Konfirmasi" off when the action expires while "Batalkan" stays', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const stream = openStream();
    chatAnswers.push(() => stream.response);
    render(<AiChatPage />);
    await ask();
    act(() => stream.send('done', { actions: [action({ expires_at: new Date(Date.now() + 5_000).toISOString() })] }));
    act(() => stream.end());
    const confirm = await screen.findByRole('button', { name: 'Konfirmasi' });
    await waitFor(() => expect((confirm as HTMLButtonElement).disabled).toBe(false));
    await act(async () => vi.advanceTimersByTime(5_100));
    expect((confirm as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Batalkan' }) as HTMLButtonElement).disabled).toBe(false);
    // Pressed anyway (a programmatic click on the disabled button): nothing is sent.
    confirm.removeAttribute('disabled');
    fireEvent.click(confirm);
    expect(calls.some((c) => c.path.startsWith('actions/'))).toBe(false);
  });

  it('saves a key of ten characters or more, empties it, and sends in own-key mode only with a stored key', async () => {
    status = { ...status, available: true, byok_configured: false };
    render(<AiChatPage />);
    fireEvent.click(await screen.findByLabelText('BYOK · key pribadi'));
    const key = screen.getByLabelText('API key pribadi') as HTMLInputElement;
    const save = screen.getByRole('button', { name: 'Simpan & uji key' });
    fireEvent.change(key, { target: { value: '123456789' } });
    expect((save as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Pesan untuk Lumaro AI'), { target: { value: 'halo' } });
    expect((screen.getByRole('button', { name: 'Kirim ↑' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(key, { target: { value: 'sk-or-1234567890' } });
    status = { ...status, byok_configured: true };
    fireEvent.click(save);
    await waitFor(() => expect(key.value).toBe(''));
    expect(calls.find((c) => c.path === 'byok')!.body).toEqual({ key: 'sk-or-1234567890' });
    await waitFor(() => expect((screen.getByRole('button', { name: 'Kirim ↑' }) as HTMLButtonElement).disabled).toBe(false));
    expect(key.placeholder).toBe('Key sudah tersimpan');
    expect(JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + location.href).not.toContain('sk-or-1234567890');
  });

  describe('with the frames held back', () => {
    // The page's animation frames run only when the test says so, as on a busy screen.
    let frames: Map<number, FrameRequestCallback>;
    const runFrames = () =>
      act(() => {
        const waiting = [...frames.values()];
        frames.clear();
        for (const run of waiting) run(performance.now());
      });
    const shownAnswer = () => document.querySelectorAll('.ai-message.assistant p')[0]?.textContent;
    beforeEach(() => {
      frames = new Map();
      let next = 0;
      vi.stubGlobal('requestAnimationFrame', (run: FrameRequestCallback) => (frames.set(++next, run), next));
      vi.stubGlobal('cancelAnimationFrame', (id: number) => frames.delete(id));
    });

    async function streamDeltas(deltas: string[]) {
      const stream = openStream();
      chatAnswers.push(() => stream.response);
      render(<AiChatPage />);
      await ask();
      await screen.findByText('Menyiapkan jawaban…');
      for (const text of deltas) act(() => stream.send('text', { text }));
      await waitFor(() => expect(frames.size).toBe(1));
      return stream;
    }

    it('shows the deltas read within one frame together, in their order', async () => {
      const stream = await streamDeltas(['Gula ', 'Pasir ', '1 kg']);
      act(() => stream.send('text', { text: ' habis' }));
      await new Promise((resolve) => setTimeout(resolve, 20));
      expect(screen.getByText('Menyiapkan jawaban…')).toBeTruthy();
      runFrames();
      expect(shownAnswer()).toBe('Gula Pasir 1 kg habis');
      act(() => stream.send('text', { text: ', Roti Tawar 1' }));
      await waitFor(() => expect(frames.size).toBe(1));
      runFrames();
      expect(shownAnswer()).toBe('Gula Pasir 1 kg habis, Roti Tawar 1');
    });

    it.each([
      ['done', (s: ReturnType<typeof openStream>) => (s.send('done', { actions: [] }), s.end()), ''],
      [
        'an error',
        (s: ReturnType<typeof openStream>) => (s.send('error', { code: 'AI_BUSY' }), s.end()),
        'Masih ada permintaan berjalan. Tunggu sampai selesai.',
      ],
      ['an action', (s: ReturnType<typeof openStream>) => (s.send('action', action()), s.send('done', {}), s.end()), ''],
      ['the stream breaking off', (s: ReturnType<typeof openStream>) => s.end(), AI_INTERRUPTED_TEXT],
    ])('keeps the text still waiting for a frame when %s follows', async (_name, finish, alert) => {
      const stream = await streamDeltas(['Stok ', 'Roti Tawar: ', '1']);
      act(() => void finish(stream));
      await waitFor(() => expect(shownAnswer()).toBe('Stok Roti Tawar: 1'));
      await waitFor(() => expect(screen.getByRole('button', { name: 'Kirim ↑' })).toBeTruthy());
      expect(screen.queryByRole('alert')?.textContent ?? '').toBe(alert);
      runFrames();
      expect(shownAnswer()).toBe('Stok Roti Tawar: 1');
    });

    it('lets text that waited for a frame land no more once another account signed in', async () => {
      await streamDeltas(['RAHASIA ', 'toko lama']);
      session.token = 'token-b';
      runFrames();
      expect(document.body.textContent).not.toContain('RAHASIA');
    });
  });
});
