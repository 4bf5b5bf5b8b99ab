import { LuChartColumn, LuPackage, LuShoppingCart, LuSparkles } from 'react-icons/lu';

const FEATURES = [
  { icon: LuShoppingCart, title: 'Catat penjualan', text: 'Pilih produk, atur diskon, dan selesaikan transaksi di Kasir.' },
  { icon: LuPackage, title: 'Kelola produk dan stok', text: 'Simpan harga serta ketersediaan barang dalam satu daftar.' },
  { icon: LuChartColumn, title: 'Pahami hasil usaha', text: 'Lihat pendapatan dan keuntungan, lalu catat biaya operasional.' },
];

export function WelcomeStep() {
  return (
    <div className="flex flex-col gap-6">
      <div className="flex gap-3 rounded-[18px] bg-primary-50 p-4">
        <LuSparkles aria-hidden="true" className="mt-0.5 shrink-0 text-[var(--accent)]" size={20} />
        <div className="flex flex-col gap-0.5">
          <p className="text-sm font-bold">Mulai dari nama toko saja.</p>
          <p className="text-sm text-muted">Anda akan menjadi admin. Informasi tambahan dan anggota tim bisa menyusul.</p>
        </div>
      </div>
      <div className="flex flex-col gap-3">
        <h2 className="text-sm font-bold">Yang bisa Anda lakukan di Lumaro</h2>
        <ul className="flex flex-col gap-3">
          {FEATURES.map(({ icon: Icon, title, text }) => (
            <li key={title} className="flex items-start gap-3 rounded-[18px] bg-background p-4">
              <span className="flex size-10 shrink-0 items-center justify-center rounded-[12px] bg-surface text-[var(--accent)] shadow-raised">
                <Icon aria-hidden="true" size={20} />
              </span>
              <span className="flex flex-col gap-0.5">
                <span className="text-sm font-bold">{title}</span>
                <span className="text-sm text-muted">{text}</span>
              </span>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
