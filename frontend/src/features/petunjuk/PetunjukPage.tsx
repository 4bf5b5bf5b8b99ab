import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function PetunjukPage() {
  return <PagePlaceholder title="Petunjuk" />;
}
