// The Diskon page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function DiskonPage() {
  return <PagePlaceholder title="Diskon" />;
}
