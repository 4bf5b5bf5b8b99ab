// The DesktopSignIn page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export function DesktopSignInPage() {
  return <PagePlaceholder title="Masuk lewat browser" />;
}
