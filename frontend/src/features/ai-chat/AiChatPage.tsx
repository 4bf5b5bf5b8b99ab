// The AiChat page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function AiChatPage() {
  return <PagePlaceholder title="Asisten AI" />;
}
