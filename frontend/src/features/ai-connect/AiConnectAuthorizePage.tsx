import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function AiConnectAuthorizePage() {
  return <PagePlaceholder title="Hubungkan aplikasi AI" />;
}
