import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function AiConnectPage() {
  return <PagePlaceholder title="Asisten AI" />;
}
