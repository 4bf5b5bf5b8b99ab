import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function RingkasanPage() {
  return <PagePlaceholder title="Ringkasan" />;
}
