import { PagePlaceholder } from '../../components/PagePlaceholder';

export function LoginPage() {
  return <PagePlaceholder title="Masuk" />;
}
