import { PagePlaceholder } from '@/components/PagePlaceholder';

export function DesktopSignInPage() {
  return <PagePlaceholder title="Masuk lewat browser" />;
}
