// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CHATGPT_PLUGINS_URL, CLAUDE_CONNECTORS_URL } from './aiApps';
import { CONNECTION_TEXTS, type AiConnectActivity, type AiConnection } from './connectionsApi';
import { McpConnectPanel } from './McpConnectPanel';
import { PENDING_KEY_PREFIX } from './pendingInstall';
import { OPEN_FAILED_TEXT } from './useMcpConnections';

const session = vi.hoisted(() => ({ store: { id: 's1', name: 'Warung Sari' } as { id: string; name: string } | null }));
vi.mock('@/lib/api/authHeaders', () => ({ authHeaders: async (extra: Record<string, string>) => ({ ...extra }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => ({ currentOrganization: session.store }) }));
const opener = vi.hoisted(() => ({ opened: [] as string[], fail: false }));
vi.mock('@/lib/shell/openExternalUrl', () => ({
  openExternalUrl: async (url: string) => {
    opener.opened.push(url);
    if (opener.fail) throw new Error('refused');
  },
}));

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
const NOW = Date.now();
const iso = (ms: number) => new Date(ms).toISOString();
const connection = (id: string, name: string, extra: Partial<AiConnection> = {}): AiConnection => ({
  id,
  name,
  organization_name: 'Warung Sari',
  created_at: iso(NOW - 86_400_000),
  last_used_at: null,
  revoked_at: null,
  scope: 'lumaro:read',
  ...extra,
});

let connections: Record<string, () => Response | Promise<Response>>;
let activity: () => Response | Promise<Response>;
let revoke: () => Response | Promise<Response>;
let calls: { method: string; url: string }[];
let clipboard: string[];

beforeEach(() => {
  session.store = { id: 's1', name: 'Warung Sari' };
  opener.opened = [];
  opener.fail = false;
  sessionStorage.clear();
  calls = [];
  clipboard = [];
  connections = { s1: () => json([]) };
  activity = () => json([]);
  revoke = () => new Response(null, { status: 204 });
  Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: async (text: string) => void clipboard.push(text) } });
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      const method = init.method ?? 'GET';
      calls.push({ method, url });
      const parsed = new URL(url, 'http://app.test');
      const store = parsed.searchParams.get('organization_id') ?? '';
      if (method === 'DELETE') return revoke();
      if (parsed.pathname === '/api/ai-connect/connections') return connections[store]();
      if (parsed.pathname === '/api/ai-connect/activity') return activity();
      return json({}, 404);
    }),
  );
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const loaded = () => waitFor(() => expect(screen.queryByText('Memuat koneksi…')).toBeNull());
const connectButton = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('the MCP tab', () => {
  it('lists the connections with their state and access, and at most five tool calls', async () => {
    connections.s1 = () =>
      json([
        connection('c1', 'Claude', { last_used_at: iso(NOW - 60_000), scope: 'lumaro:read lumaro:write' }),
        connection('c2', 'Cursor'),
        connection('c3', 'ChatGPT', { revoked_at: iso(NOW - 1_000), last_used_at: iso(NOW - 5_000) }),
      ]);
    const entries: AiConnectActivity[] = Array.from({ length: 7 }, (_, i) => ({ id: `a${i}`, client_name: 'Claude', tool: `tool_${i}`, created_at: iso(NOW - i * 1000) }));
    activity = () => json(entries);
    render(<McpConnectPanel />);
    await loaded();
    expect(screen.getByText('Warung Sari · Terverifikasi · Baca & ubah')).toBeTruthy();
    expect(screen.getByText('Warung Sari · Diotorisasi · Baca')).toBeTruthy();
    expect(screen.getByText('Warung Sari · Terputus · Baca')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: 'Putuskan Koneksi' })).toHaveLength(2);
    expect(screen.getAllByRole('button', { name: 'Hubungkan ulang' })).toHaveLength(1);
    expect(screen.getAllByText(/^Claude · tool_\d · /)).toHaveLength(5);
    expect(screen.queryByText(/tool_5/)).toBeNull();
    expect((screen.getByRole('textbox', { name: 'URL server MCP' }) as HTMLTextAreaElement).value).toBe('http://localhost:4322/mcp');
  });

  it('keeps the connections when only the activity fails, with its notice', async () => {
    connections.s1 = () => json([connection('c1', 'Claude')]);
    activity = () => json({}, 500);
    render(<McpConnectPanel />);
    expect(await screen.findByText(CONNECTION_TEXTS.activity)).toBeTruthy();
    expect(screen.getByText('Claude', { selector: 'span' })).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), CONNECTION_TEXTS.unreachable],
    ['a 404', () => json({}, 404), CONNECTION_TEXTS.notProvided],
    ['an answer that is not a list', () => json({ data: [] }), CONNECTION_TEXTS.other],
  ])('shows %s with "Coba lagi", and the connect button stays off until a load succeeds', async (_what, failure, text) => {
    connections.s1 = failure;
    render(<McpConnectPanel />);
    expect((await screen.findByRole('alert')).textContent).toContain(text);
    expect(connectButton('Hubungkan ChatGPT').disabled).toBe(true);
    connections.s1 = () => json([]);
    fireEvent.click(screen.getByRole('button', { name: 'Coba lagi' }));
    await waitFor(() => expect(connectButton('Hubungkan ChatGPT').disabled).toBe(false));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('revokes with the store named and loads again; a refused revocation keeps the list', async () => {
    connections.s1 = () => json([connection('c 1', 'Claude')]);
    render(<McpConnectPanel />);
    await loaded();
    revoke = () => json({ error: 'no' }, 500);
    fireEvent.click(screen.getByRole('button', { name: 'Putuskan Koneksi' }));
    expect((await screen.findByRole('alert')).textContent).toContain(CONNECTION_TEXTS.revokeFailed);
    expect(screen.getByText('Claude', { selector: 'span' })).toBeTruthy();
    revoke = () => new Response(null, { status: 204 });
    connections.s1 = () => json([connection('c 1', 'Claude', { revoked_at: iso(NOW) })]);
    fireEvent.click(screen.getByRole('button', { name: 'Putuskan Koneksi' }));
    expect(await screen.findByRole('button', { name: 'Hubungkan ulang' })).toBeTruthy();
    expect(calls.filter((c) => c.method === 'DELETE').map((c) => c.url)).toEqual([
      '/api/ai-connect/connections/c%201?organization_id=s1',
      '/api/ai-connect/connections/c%201?organization_id=s1',
    ]);
  });

  it('reconnects a recognised app by opening it, and only explains for a name it does not recognise', async () => {
    connections.s1 = () =>
      json([connection('c1', 'SuperChatGPTX', { revoked_at: iso(NOW) }), connection('c2', 'My Claude Desktop', { revoked_at: iso(NOW) })]);
    render(<McpConnectPanel />);
    await loaded();
    const [unknown, claude] = screen.getAllByRole('button', { name: 'Hubungkan ulang' });
    fireEvent.click(unknown);
    expect(screen.getByText(/^Koneksi SuperChatGPTX sudah dicabut\./)).toBeTruthy();
    expect(opener.opened).toEqual([]);
    fireEvent.click(claude);
    await waitFor(() => expect(opener.opened).toEqual([CLAUDE_CONNECTORS_URL]));
    expect(screen.getByRole('button', { name: 'Claude', pressed: true })).toBeTruthy();
    expect(screen.getByText(/^Koneksi My Claude Desktop sudah dicabut\./)).toBeTruthy();
    expect(screen.getByText(/^Pemasangan Claude belum selesai\./)).toBeTruthy();
  });

  it('connects ChatGPT: copies the address, opens Plugins, and follows the install until its connection appears', async () => {
    render(<McpConnectPanel />);
    await loaded();
    fireEvent.click(connectButton('Hubungkan ChatGPT'));
    await waitFor(() => expect(opener.opened).toEqual([CHATGPT_PLUGINS_URL]));
    expect(clipboard).toEqual(['http://localhost:4322/mcp']);
    expect(await screen.findByRole('button', { name: 'Tersalin' })).toBeTruthy();
    expect(screen.getByText(/^Pemasangan ChatGPT \/ Codex belum selesai\. .* Di Plugins, pilih \+/)).toBeTruthy();
    expect(JSON.parse(sessionStorage.getItem(`${PENDING_KEY_PREFIX}s1`)!).app).toBe('ChatGPT / Codex');

    connections.s1 = () => json([connection('c1', 'ChatGPT', { created_at: iso(Date.now()) })]);
    act(() => void window.dispatchEvent(new Event('focus')));
    await waitFor(() => expect(screen.queryByText(/^Pemasangan ChatGPT/)).toBeNull());
    expect(sessionStorage.getItem(`${PENDING_KEY_PREFIX}s1`)).toBeNull();
  });

  it('forgets the install and points to the link when the app cannot be opened', async () => {
    opener.fail = true;
    render(<McpConnectPanel />);
    await loaded();
    fireEvent.click(screen.getByRole('button', { name: 'Cursor' }));
    fireEvent.click(connectButton('Connect Cursor'));
    expect((await screen.findByRole('alert')).textContent).toBe(OPEN_FAILED_TEXT);
    expect(opener.opened[0]).toMatch(/^cursor:\/\/anysphere\.cursor-deeplink\/mcp\/install\?name=lumaro&config=/);
    expect(screen.queryByText(/^Pemasangan Cursor/)).toBeNull();
    expect(sessionStorage.getItem(`${PENDING_KEY_PREFIX}s1`)).toBeNull();
  });

  it('shows an install read back after a reload until 600 s after its recorded start', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true, toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    sessionStorage.setItem(`${PENDING_KEY_PREFIX}s1`, JSON.stringify({ app: 'ChatGPT / Codex', at: Date.now() - 590_000 }));
    render(<McpConnectPanel />);
    await loaded();
    expect(screen.getByText(/^Pemasangan ChatGPT \/ Codex belum selesai/)).toBeTruthy();
    await act(async () => void vi.advanceTimersByTime(11_000));
    expect(screen.queryByText(/^Pemasangan ChatGPT/)).toBeNull();
    expect(sessionStorage.getItem(`${PENDING_KEY_PREFIX}s1`)).toBeNull();
  });

  it('drops the answers of the store the admin has left', async () => {
    let answerFirst!: (response: Response) => void;
    connections.s1 = () => new Promise((resolve) => (answerFirst = resolve));
    connections.s2 = () => json([connection('c2', 'Cursor', { organization_name: 'Toko Dua' })]);
    const { rerender } = render(<McpConnectPanel />);
    await waitFor(() => expect(answerFirst).toBeTypeOf('function'));
    session.store = { id: 's2', name: 'Toko Dua' };
    rerender(<McpConnectPanel />);
    expect(await screen.findByText('Toko Dua · Diotorisasi · Baca')).toBeTruthy();
    await act(async () => answerFirst(json([connection('c1', 'Claude')])));
    expect(screen.queryByText('Claude', { selector: 'span' })).toBeNull();
    expect(within(screen.getByRole('group', { name: 'Aplikasi AI' })).getAllByRole('button')).toHaveLength(3);
  });
});
