import { PagePlaceholder } from '../../components/PagePlaceholder';

export function AuthCallbackPage() {
  return <PagePlaceholder title="Completing authentication..." />;
}
