// The ReportPrint page: empty (its title only) until the page itself is built.
import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function ReportPrintPage() {
  return <PagePlaceholder title="Cetak laporan" />;
}
