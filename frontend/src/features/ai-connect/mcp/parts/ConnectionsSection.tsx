// "Koneksi aktif": the store's connections with their state, revoke and reconnect, example questions and
// the latest tool calls.
import { formatDateTime } from '@/lib/format/formatDateTime';
import type { AiConnection } from '../connectionsApi';
import type { McpConnections } from '../useMcpConnections';

// The tab shows this many of the latest tool calls, whatever the service sends.
export const ACTIVITY_SHOWN = 5;
export const NO_CONNECTIONS_TEXT = 'Belum ada aplikasi AI yang terhubung ke toko ini. Pilih aplikasi pada panel pemasangan untuk mulai.';

export function connectionLine(connection: AiConnection): string {
  const state = connection.revoked_at ? 'Terputus' : connection.last_used_at ? 'Terverifikasi' : 'Diotorisasi';
  const access = connection.scope.includes('write') ? 'Baca & ubah' : 'Baca';
  return `${connection.organization_name} · ${state} · ${access}`;
}

const button = 'rounded-lg border border-border px-3 py-1.5 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50';

function ConnectionItem({ connection, mcp }: { connection: AiConnection; mcp: McpConnections }) {
  return (
    <li className="flex flex-col gap-1 rounded-xl border border-border p-3">
      <span className="font-semibold text-foreground">{connection.name}</span>
      <span className="text-sm text-muted">{connectionLine(connection)}</span>
      {connection.last_used_at && <span className="text-xs text-muted">Aktivitas terakhir {formatDateTime(connection.last_used_at)}</span>}
      <div>
        {connection.revoked_at ? (
          <button type="button" className={button} disabled={!mcp.ready || mcp.loading} onClick={() => mcp.reconnect(connection)}>
            Hubungkan ulang
          </button>
        ) : (
          <button type="button" className={button} disabled={mcp.revokingId === connection.id} onClick={() => void mcp.revoke(connection.id)}>
            Putuskan Koneksi
          </button>
        )}
      </div>
    </li>
  );
}

export function ConnectionsSection({ mcp }: { mcp: McpConnections }) {
  return (
    <section aria-labelledby="mcp-connections" className="flex flex-col gap-3 rounded-2xl border border-border bg-surface p-4">
      <h2 className="sr-only">Koneksi aktif</h2>
      <div className="flex items-center justify-between">
        <h3 id="mcp-connections" className="text-lg font-bold text-foreground">
          Koneksi
        </h3>
        <button type="button" aria-label="Muat ulang koneksi" className={button} disabled={mcp.loading} onClick={() => void mcp.load(false)}>
          ↻
        </button>
      </div>
      {mcp.error && (
        <div role="alert" className="flex flex-wrap items-center gap-3 rounded-lg bg-danger-soft p-3 text-sm text-danger">
          <span>{mcp.error}</span>
          <button type="button" className={button} onClick={() => void mcp.load(false)}>
            Coba lagi
          </button>
        </div>
      )}
      {mcp.activityNotice && (
        <p role="status" className="text-sm text-muted">
          {mcp.activityNotice}
        </p>
      )}
      {mcp.loading ? (
        <p className="text-sm text-muted">Memuat koneksi…</p>
      ) : mcp.connections.length === 0 ? (
        <p className="text-sm text-muted">{NO_CONNECTIONS_TEXT}</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {mcp.connections.map((connection) => (
            <ConnectionItem key={connection.id} connection={connection} mcp={mcp} />
          ))}
        </ul>
      )}
      <h3 className="text-base font-semibold text-foreground">Coba tanyakan</h3>
      <p className="text-sm text-foreground">
        “Berapa penjualan minggu ini?”
        <br />
        “Produk apa yang stoknya menipis?”
      </p>
      {mcp.activity.length > 0 && (
        <>
          <h3 className="text-base font-semibold text-foreground">Aktivitas terbaru</h3>
          <ul className="flex flex-col gap-1 text-sm text-muted">
            {mcp.activity.slice(0, ACTIVITY_SHOWN).map((entry) => (
              <li key={entry.id}>
                {entry.client_name} · {entry.tool} · {formatDateTime(entry.created_at)}
              </li>
            ))}
          </ul>
        </>
      )}
    </section>
  );
}
