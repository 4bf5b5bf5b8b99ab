import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function DiskonPage() {
  return <PagePlaceholder title="Diskon" />;
}
