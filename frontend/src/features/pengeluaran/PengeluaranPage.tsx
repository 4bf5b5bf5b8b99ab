import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function PengeluaranPage() {
  return <PagePlaceholder title="Pengeluaran" />;
}
