// The AiConnect page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function AiConnectPage() {
  return <PagePlaceholder title="Asisten AI" />;
}
