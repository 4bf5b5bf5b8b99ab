import { PagePlaceholder } from '@/components/PagePlaceholder';

export default function ReportPrintPage() {
  return <PagePlaceholder title="Cetak laporan" />;
}
