import { PagePlaceholder } from '../../components/PagePlaceholder';

export default function KasirPage() {
  return <PagePlaceholder title="Kasir" />;
}
