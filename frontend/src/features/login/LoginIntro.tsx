import { Button } from '@heroui/react';
import { LuArrowRight, LuChartColumn, LuPackage, LuZap } from 'react-icons/lu';
import { ProductIcon } from '@/components/ProductIcon';

const POINTS = [
  { icon: LuPackage, text: 'Manajemen Produk' },
  { icon: LuZap, text: 'Transaksi Real-time' },
  { icon: LuChartColumn, text: 'Laporan Keuangan' },
];

export function LoginIntro({ signUp, onContinue }: { signUp: boolean; onContinue: () => void }) {
  return (
    <div className="login-intro-enter flex flex-col gap-6">
      <div className="flex items-center gap-3">
        <ProductIcon width={36} height={42} />
        <h1 className="text-3xl font-extrabold tracking-tight">lumaro</h1>
      </div>
      <p className="text-4xl leading-tight font-extrabold tracking-tight lg:text-5xl">
        {signUp ? 'Kelola bisnis Anda dengan ' : 'Sistem kasir yang '}
        <span className="text-[var(--accent)]">mudah</span>
      </p>
      <p className="max-w-md text-base leading-relaxed text-muted">
        Solusi lengkap untuk mengelola toko Anda. Mulai dari manajemen produk, transaksi penjualan, hingga laporan keuangan - semuanya dalam
        satu platform.
      </p>
      <ul className="flex flex-col gap-3">
        {POINTS.map(({ icon: Icon, text }) => (
          <li key={text} className="flex items-center gap-3 text-sm font-semibold">
            <span className="flex size-9 items-center justify-center rounded-[12px] bg-surface text-[var(--accent)] shadow-raised">
              <Icon aria-hidden="true" size={18} />
            </span>
            {text}
          </li>
        ))}
      </ul>
      <Button variant="primary" size="lg" className="mt-2 w-full lg:hidden" onPress={onContinue}>
        Lanjutkan
        <LuArrowRight aria-hidden="true" />
      </Button>
    </div>
  );
}
