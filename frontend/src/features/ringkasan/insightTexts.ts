// Texts of the insights panel: product ranking lines, the two pieces of advice and the projection.
import { formatIdNumber } from '@/lib/format/formatRupiah';
import type { ProductContribution } from './productContribution';
import type { RevenueForecast } from './revenueForecast';

export const RANKED_PRODUCTS = 5;
// From this share of the product revenue, one product carries the store.
export const CONCENTRATED_SHARE = 50;

export interface Advice {
  tag: string;
  title: string;
  text: string;
}

// Percentages on this page use a full stop and fixed decimals, unlike the money texts.
export function contributionLine(quantitySold: number, revenue: number, total: number): string {
  const percent = ((revenue / Math.max(1, total)) * 100).toFixed(1);
  return `${formatIdNumber(quantitySold)} unit terjual · ${percent}% kontribusi`;
}

export function growthAdvice({ leader, share }: ProductContribution): Advice[] {
  if (!leader) return [];
  const keepStock: Advice = {
    tag: 'Jaga ketersediaan',
    title: leader.product_name,
    text: `Menyumbang ${share.toFixed(1)}% omzet produk di laporan. Periksa stok sebelum melakukan pemesanan ulang.`,
  };
  const next: Advice =
    share >= CONCENTRATED_SHARE
      ? {
          tag: 'Sebarkan sumber omzet',
          title: 'Kurangi ketergantungan pada satu produk',
          text: 'Coba tawarkan produk lain saat pelanggan membeli produk unggulan, lalu pantau hasil penjualannya.',
        }
      : {
          tag: 'Uji penjualan tambahan',
          title: 'Tawarkan produk pelengkap',
          text: 'Uji satu pasangan produk yang relevan di kasir. Bandingkan rata-rata transaksi setelah percobaan.',
        };
  return [keepStock, next];
}

export function changeLine(change: number): string {
  return `${change >= 0 ? '+' : ''}${change.toFixed(1)}% dibanding 7 hari sebelumnya`;
}

export function forecastMethodText({ days, start, end }: RevenueForecast): string {
  return (
    `Rata-rata ${days} hari penuh (${start}–${end}) × 7. Hari tanpa transaksi dihitung nol; hari ini dikecualikan. ` +
    'Belum memperhitungkan musim, promo, atau perubahan stok. Ini perkiraan, bukan target atau jaminan.'
  );
}
