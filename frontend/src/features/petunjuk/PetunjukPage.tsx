// The Petunjuk page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function PetunjukPage() {
  return <PagePlaceholder title="Petunjuk" />;
}
