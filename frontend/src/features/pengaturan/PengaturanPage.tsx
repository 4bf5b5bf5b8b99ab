// The Pengaturan page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function PengaturanPage() {
  return <PagePlaceholder title="Pengaturan" />;
}
