import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function AiChatPage() {
  return <PagePlaceholder title="Asisten AI" />;
}
