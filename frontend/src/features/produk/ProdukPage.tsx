import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function ProdukPage() {
  return <PagePlaceholder title="Produk" />;
}
