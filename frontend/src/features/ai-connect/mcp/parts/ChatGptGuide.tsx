// The install guide for ChatGPT and Codex: the plugin's fields, five steps, and the collapsed help for
// other menus, an existing install and Codex.
import { CHATGPT_GUIDE_URL } from '../aiApps';

function Fields() {
  const rows: [string, string][] = [
    ['Nama', 'Lumaro'],
    ['Deskripsi', 'Tanyakan penjualan, produk, dan stok toko Lumaro.'],
    ['Authentication', 'OAuth'],
  ];
  return (
    <section aria-label="Isian plugin Lumaro" className="rounded-xl bg-default p-3 text-sm">
      <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1">
        {rows.map(([name, value]) => (
          <div key={name} className="contents">
            <dt className="text-muted">{name}</dt>
            <dd className="text-foreground">{value}</dd>
          </div>
        ))}
        <dt className="text-muted">Logo</dt>
        <dd className="flex items-center gap-2">
          <img src="/lumaro-icon.svg" alt="Logo Lumaro" width={24} height={28} />
          <a href="/lumaro-icon.svg" download="lumaro-logo.svg" className="text-accent underline">
            Unduh logo Lumaro
          </a>
        </dd>
      </dl>
    </section>
  );
}

export function ChatGptGuide({ storeName, serverUrl }: { storeName: string; serverUrl: string }) {
  return (
    <div className="flex flex-col gap-3 text-sm text-foreground">
      <h4 className="font-semibold">Buat plugin untuk akun Anda</h4>
      <p>
        Setiap pengguna dapat membuat plugin sendiri dari server Lumaro ini. Email ChatGPT boleh berbeda dari email Lumaro; akses toko mengikuti akun
        Lumaro yang Anda izinkan.
      </p>
      <Fields />
      <ol className="list-decimal space-y-1 pl-5">
        <li>
          Tekan <strong>Hubungkan ChatGPT</strong>, lalu masuk ke akun ChatGPT Anda di browser.
        </li>
        <li>
          Di <strong>Plugins</strong>, tekan <strong>+</strong> lalu pilih <strong>Add custom MCP server</strong> (pada sebagian akun bernama{' '}
          <strong>Create MCP App</strong>). Isi nama dan deskripsi di atas, tempel URL server MCP ke <strong>Server URL</strong>, dan pilih autentikasi{' '}
          <strong>OAuth</strong>.
        </li>
        <li>
          Saat diminta memilih pendaftaran OAuth, pilih <strong>Dynamic Client Registration (DCR)</strong>, biarkan <strong>Client ID</strong> dan{' '}
          <strong>Client Secret</strong> kosong, baca peringatan ChatGPT, lalu pilih <strong>Create as a plugin</strong>.
        </li>
        <li>
          Selesaikan <strong>Connect</strong>: masuk dengan akun Lumaro, pilih toko yang Anda kelola, lalu izinkan akses. Pilih toko{' '}
          <strong>{storeName}</strong>.
        </li>
        <li>
          Buka plugin Lumaro yang baru dibuat di <strong>Personal</strong>, pilih <strong>Install</strong> atau tombol <strong>+</strong>, lalu di
          percakapan baru sebut <strong>@Lumaro</strong> dan tanyakan “Apa nama toko saya dan berapa penjualan minggu ini?”.
        </li>
      </ol>
      <p className="text-muted">
        Koneksi ini tidak dibatasi email pembuat Lumaro dan tidak memerlukan akses ke plugin pribadinya. Jika pilihan penambahan MCP tidak tersedia,
        periksa paket akun dan izin workspace ChatGPT Anda. Langganan berbayar tetap mengikuti ketersediaan fitur dari OpenAI.
      </p>
      <a href={CHATGPT_GUIDE_URL} target="_blank" rel="noopener noreferrer" className="text-accent underline">
        Panduan resmi ChatGPT
      </a>
      <aside className="rounded-xl border border-border p-3">
        <p className="font-semibold">Lumaro tampil Desktop only?</p>
        <p className="text-muted">
          Paket dengan server MCP desktop hanya tersedia pada klien yang mendukungnya. Untuk web dan ponsel, gunakan aplikasi MCP Lumaro terdaftar di
          ChatGPT. Paket plugin perlu merujuk aplikasi terdaftar tersebut. Ketersediaan tetap mengikuti akun, workspace, dan dukungan klien ChatGPT.
        </p>
      </aside>
      <details className="rounded-xl border border-border p-3">
        <summary aria-label="Hubungkan Lumaro yang sudah terpasang" className="cursor-pointer font-semibold">
          Lumaro sudah terpasang?
        </summary>
        <p className="mt-2">
          Gunakan akun dan workspace ChatGPT tempat Lumaro dipasang. Buka <strong>Settings → Plugins</strong> atau <strong>Settings → Apps</strong>,
          pilih <strong>Lumaro</strong>, lalu <strong>Connect</strong> atau <strong>Reconnect</strong>, dan selesaikan login serta izin toko. Jika
          statusnya masih <strong>Connected</strong>, pilih hubungkan ulang, atau putuskan lalu hubungkan kembali.
        </p>
      </details>
      <details className="rounded-xl border border-border p-3">
        <summary className="cursor-pointer font-semibold">Akun Anda masih menampilkan menu Apps?</summary>
        <p className="mt-2">
          Buka <strong>Settings → Apps → Advanced settings</strong> dan aktifkan <strong>Developer mode</strong> bila tersedia. Pilih{' '}
          <strong>Create</strong>, isi nama <strong>Lumaro</strong> dan URL server MCP, pilih <strong>OAuth</strong>, lalu <strong>Scan Tools</strong>.
          Selesaikan login dan izin toko, tunggu pemindaian selesai, lalu pilih <strong>Create</strong>. Di workspace, ikuti izin admin di{' '}
          <strong>Workspace settings → Apps</strong>.
        </p>
      </details>
      <details className="rounded-xl border border-border p-3">
        <summary className="cursor-pointer font-semibold">Hubungkan langsung di Codex</summary>
        <p className="mt-2">Di Settings → MCP servers, tambahkan server HTTP dengan URL ini, lalu login. Untuk Codex CLI:</p>
        <pre aria-label="Perintah pemasangan Codex" className="mt-2 overflow-x-auto rounded-lg bg-default p-2 font-mono text-xs">
          {`codex mcp add lumaro --url ${serverUrl}\ncodex mcp login lumaro`}
        </pre>
      </details>
    </div>
  );
}
