// "Hubungkan aplikasi AI": the app choice, its instruction, the connect and copy buttons, the notices of an
// install in progress or a reconnect, the server's address and the install guide.
import type { MouseEvent } from 'react';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { AI_APPS, aiAppTarget, appShortName, connectButtonText, type AiApp } from '../aiApps';
import type { McpConnections } from '../useMcpConnections';
import { ChatGptGuide } from './ChatGptGuide';

const INSTRUCTIONS: Record<AiApp, string> = {
  'ChatGPT / Codex':
    'Buat plugin Lumaro di akun ChatGPT Anda sendiri. Tombol ini menyalin URL server dan membuka Plugins; lanjutkan pembuatan dan pemasangan di ChatGPT. Masuk dengan akun Lumaro Anda saat diminta. Tidak perlu API key.',
  Cursor: 'Klik Connect untuk membuka pemasangan server MCP di Cursor. Sesudah terpasang, masuk ke Lumaro dan pilih toko saat diminta.',
  Claude:
    'Buka Customize → Connectors → Add custom connector, tempel URL di bawah, lalu masuk ke Lumaro dan pilih toko. Konektor khusus memerlukan akun atau izin workspace Claude yang mendukungnya.',
};

export const pendingText = (app: AiApp) =>
  `Pemasangan ${app} belum selesai. Lanjutkan Connect dan otorisasi di aplikasi AI.` +
  (app === 'ChatGPT / Codex' ? ' Di Plugins, pilih + → Add custom MCP server, tempel URL, pilih OAuth, lalu Create as a plugin dan pasang Lumaro.' : '') +
  ' Koneksi diperbarui saat Anda kembali ke Lumaro.';

export const reconnectText = (name: string) =>
  `Koneksi ${name} sudah dicabut. Di pengaturan aplikasi AI yang dipakai, pilih Lumaro lalu Connect atau Hubungkan ulang untuk memulai OAuth baru. Koneksi lama tetap terputus. Jika aplikasi belum ada, ikuti panduan pemasangan di samping.`;

const button = 'rounded-lg px-3 py-2 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50';

export function SetupSection({ mcp, storeName }: { mcp: McpConnections; storeName: string }) {
  const { app } = mcp;
  // In the desktop shell the link goes through the same connect step, which uses the shell's URL opener.
  const onFallback = (event: MouseEvent<HTMLAnchorElement>) => {
    if (!isDesktopShell()) return;
    event.preventDefault();
    mcp.connect(app);
  };
  return (
    <section aria-labelledby="mcp-setup" className="flex flex-col gap-3 rounded-2xl border border-border bg-surface p-4">
      <h2 id="mcp-setup" className="text-lg font-bold text-foreground">
        Hubungkan aplikasi AI
      </h2>
      <h3 className="text-sm font-semibold text-foreground">Pilih aplikasi</h3>
      <div role="group" aria-label="Aplikasi AI" className="flex flex-wrap gap-2">
        {AI_APPS.map((choice) => (
          <button
            key={choice}
            type="button"
            aria-pressed={choice === app}
            className={`${button} border border-border ${choice === app ? 'bg-accent text-accent-foreground' : ''}`}
            onClick={() => mcp.chooseApp(choice)}
          >
            {choice}
          </button>
        ))}
      </div>
      <h3 className="text-base font-semibold text-foreground">Hubungkan ke {app}</h3>
      <p className="text-sm text-muted">Toko: {storeName}. Pilih toko ini saat mengizinkan akses.</p>
      <p className="text-sm text-foreground">{INSTRUCTIONS[app]}</p>
      <div className="flex flex-wrap gap-2">
        <button type="button" className={`${button} bg-accent text-accent-foreground`} disabled={!mcp.canConnect} onClick={() => mcp.connect(app)}>
          {connectButtonText(app)}
        </button>
        <button type="button" className={`${button} border border-border`} onClick={() => void mcp.copyUrl()}>
          {mcp.copied ? 'Tersalin' : 'Salin URL MCP'}
        </button>
      </div>
      <p className="text-sm text-muted">
        Jika aplikasi tidak terbuka,{' '}
        <a href={aiAppTarget(app, mcp.serverUrl)} target="_blank" rel="noopener noreferrer" className="text-accent underline" onClick={onFallback}>
          buka {appShortName(app)} lewat tautan ini
        </a>
        . URL server tetap dapat disalin secara manual di bawah.
      </p>
      {mcp.openError && (
        <p role="alert" className="rounded-lg bg-danger-soft p-3 text-sm text-danger">
          {mcp.openError}
        </p>
      )}
      {mcp.pending?.app === app && (
        <p role="status" className="rounded-lg bg-default p-3 text-sm">
          {pendingText(app)}
        </p>
      )}
      {mcp.reconnectName !== null && (
        <p role="status" className="rounded-lg bg-default p-3 text-sm">
          {reconnectText(mcp.reconnectName)}
        </p>
      )}
      <label className="flex flex-col gap-1 text-sm font-medium text-foreground">
        URL server MCP
        <textarea readOnly rows={2} value={mcp.serverUrl} onFocus={(event) => event.currentTarget.select()} className="rounded-lg border border-border bg-field p-2 font-mono text-xs" />
      </label>
      <h3 className="text-base font-semibold text-foreground">Panduan pemasangan</h3>
      {app === 'ChatGPT / Codex' ? (
        <ChatGptGuide storeName={storeName} serverUrl={mcp.serverUrl} />
      ) : (
        <p className="text-sm text-foreground">
          Setelah membuka {app}, selesaikan pemasangan dan login dengan akun Lumaro Anda. Pilih toko yang ingin dihubungkan saat diminta.
        </p>
      )}
    </section>
  );
}
