// The pieces of the consent page: the expired request, the access the app asks for, the store choice.
import type { ChangeEvent } from 'react';
import type { EligibleStore } from './consentApi';

export const CONSENT_VIEW_TEXTS = {
  expiredTitle: 'Permintaan kedaluwarsa',
  expiredBody: 'Kembali ke aplikasi AI dan ulangi koneksi.',
  defaultClient: 'aplikasi AI',
  loadingStores: 'Memuat toko yang Anda administrasikan…',
  noStores:
    'Akun ini belum menjadi admin toko. Gunakan akun admin toko untuk mengizinkan akses, atau tolak permintaan ini untuk kembali ke aplikasi AI.',
  accessTitle: 'Akses yang diberikan',
  readAccess: 'Membaca produk, stok, transaksi, penjualan, diskon, pengeluaran, serta laporan mingguan dan bulanan.',
  writeAccess: 'Menambah atau mengedit produk, variasi, diskon, pengeluaran, dan stok. Perubahan dapat langsung dijalankan dari aplikasi AI.',
  printAccess:
    'Memasukkan laporan ke antrean cetak. Perangkat Lumaro yang mengaktifkan cetak dari AI dapat mengirim laporan ke printer yang sudah tersimpan, termasuk thermal 58 mm dan 80 mm.',
  allow: 'Izinkan akses',
  refuse: 'Tolak',
  retry: 'Coba lagi',
  store: 'Toko',
} as const;

export const consentTitle = (clientName: string | undefined) => `Izinkan ${clientName || CONSENT_VIEW_TEXTS.defaultClient} mengakses Lumaro?`;
export const signedInAs = (email: string) =>
  `Masuk sebagai ${email}. Pilih toko yang ingin dihubungkan. Akses ini bisa diputuskan kapan saja dari menu Asisten AI.`;

export function ConsentCard({ children }: { children: React.ReactNode }) {
  return (
    <main className="flex min-h-dvh items-center justify-center bg-background p-4">
      <div className="flex w-full max-w-lg flex-col gap-4 rounded-2xl border border-border bg-surface p-6 shadow-sm">{children}</div>
    </main>
  );
}

export function ExpiredRequest() {
  return (
    <ConsentCard>
      <h1 className="text-xl font-bold text-foreground">{CONSENT_VIEW_TEXTS.expiredTitle}</h1>
      <p className="text-sm text-muted">{CONSENT_VIEW_TEXTS.expiredBody}</p>
    </ConsentCard>
  );
}

export function AccessList({ write }: { write: boolean }) {
  return (
    <section aria-labelledby="consent-access" className="rounded-xl bg-default p-4">
      <h2 id="consent-access" className="mb-2 text-sm font-semibold text-foreground">
        {CONSENT_VIEW_TEXTS.accessTitle}
      </h2>
      <ul className="list-disc space-y-1 pl-5 text-sm text-foreground">
        <li>{CONSENT_VIEW_TEXTS.readAccess}</li>
        {write && <li>{CONSENT_VIEW_TEXTS.writeAccess}</li>}
        {write && <li>{CONSENT_VIEW_TEXTS.printAccess}</li>}
      </ul>
    </section>
  );
}

export function StoreChoice(props: { stores: EligibleStore[]; value: string | null; disabled: boolean; onPick: (id: string) => void }) {
  return (
    <label className="flex flex-col gap-1 text-sm font-medium text-foreground">
      {CONSENT_VIEW_TEXTS.store}
      <select
        className="rounded-lg border border-border bg-field px-3 py-2"
        value={props.value ?? ''}
        disabled={props.disabled}
        onChange={(event: ChangeEvent<HTMLSelectElement>) => props.onPick(event.target.value)}
      >
        {props.stores.map((store) => (
          <option key={store.id} value={store.id}>
            {store.name}
          </option>
        ))}
      </select>
    </label>
  );
}
