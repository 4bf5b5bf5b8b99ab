// The store's AI-client connections and their recent tool calls, as the MCP tab loads and revokes them.
import { connectFetch, readJsonOrNull } from './connectFetch';

export interface AiConnection {
  id: string;
  name: string;
  organization_name: string;
  created_at: string;
  last_used_at: string | null;
  revoked_at: string | null;
  scope: string;
}

export interface AiConnectActivity {
  id: string;
  client_name: string;
  tool: string;
  created_at: string;
}

export const CONNECTION_TEXTS = {
  notProvided: 'Server Lumaro belum menyediakan MCP. Backend perlu diperbarui sebelum aplikasi AI dapat dihubungkan.',
  notEnabled: 'MCP belum diaktifkan di server Lumaro. Konfigurasi server perlu diselesaikan terlebih dahulu.',
  firewall:
    'Cloudflare menolak koneksi (Error 1010) sebelum login Lumaro. Pemilik server perlu memeriksa Browser Integrity Check untuk endpoint integrasi.',
  signIn: 'Masuk kembali dengan akun admin toko untuk menghubungkan aplikasi AI.',
  other: 'Server belum dapat memuat koneksi. Coba lagi sebentar lagi.',
  activity: 'Aktivitas terbaru belum dapat dimuat. Anda tetap dapat menghubungkan aplikasi AI.',
  unreachable: 'Tidak dapat menjangkau server Lumaro. Periksa koneksi internet Anda, lalu coba lagi.',
  loadFailed: 'Koneksi gagal dimuat.',
  revokeFailed: 'Koneksi gagal diputuskan.',
} as const;

// The edge firewall's refusal names its rule in the page it answers with.
const FIREWALL_WORDS = /(?:^|[^\p{L}\p{N}_])(?:1010|browser_signature_banned)(?![\p{L}\p{N}_])/iu;

export class ConnectionsError extends Error {}

export async function connectionsFailureText(response: Response): Promise<string> {
  switch (response.status) {
    case 404:
      return CONNECTION_TEXTS.notProvided;
    case 503:
      return CONNECTION_TEXTS.notEnabled;
    case 401:
      return CONNECTION_TEXTS.signIn;
    case 403: {
      const body = await response.text().catch(() => '');
      if (!FIREWALL_WORDS.test(body)) return CONNECTION_TEXTS.signIn;
      const ray = response.headers.get('cf-ray');
      return ray ? `${CONNECTION_TEXTS.firewall} Ray ID: ${ray}.` : CONNECTION_TEXTS.firewall;
    }
    default:
      return CONNECTION_TEXTS.other;
  }
}

const storeQuery = (storeId: string) => `organization_id=${encodeURIComponent(storeId)}`;

export function fetchConnections(storeId: string): Promise<AiConnection[]> {
  return connectFetch(`/ai-connect/connections?${storeQuery(storeId)}`, {}, async (response) => {
    if (!response.ok) throw new ConnectionsError(await connectionsFailureText(response));
    const body = await readJsonOrNull(response);
    if (!Array.isArray(body)) throw new ConnectionsError(CONNECTION_TEXTS.other);
    return body as AiConnection[];
  });
}

// Null when the activity could not be had: the tab still works without it.
export async function fetchActivity(storeId: string): Promise<AiConnectActivity[] | null> {
  try {
    return await connectFetch(`/ai-connect/activity?${storeQuery(storeId)}`, {}, async (response) => {
      const body = response.ok ? await readJsonOrNull(response) : null;
      return Array.isArray(body) ? (body as AiConnectActivity[]) : null;
    });
  } catch {
    return null;
  }
}

export function revokeConnection(storeId: string, id: string): Promise<void> {
  return connectFetch(`/ai-connect/connections/${encodeURIComponent(id)}?${storeQuery(storeId)}`, { method: 'DELETE' }, async (response) => {
    if (!response.ok) throw new ConnectionsError(CONNECTION_TEXTS.revokeFailed);
  });
}
