// The AiConnectAuthorize page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function AiConnectAuthorizePage() {
  return <PagePlaceholder title="Hubungkan aplikasi AI" />;
}
