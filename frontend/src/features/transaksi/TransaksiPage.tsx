import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function TransaksiPage() {
  return <PagePlaceholder title="Transaksi" />;
}
