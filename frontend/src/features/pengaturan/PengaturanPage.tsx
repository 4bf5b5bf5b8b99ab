import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function PengaturanPage() {
  return <PagePlaceholder title="Pengaturan" />;
}
