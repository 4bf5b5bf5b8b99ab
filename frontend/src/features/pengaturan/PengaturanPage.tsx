// The Pengaturan page: its title and, until its tabs are built, the offline block of the shell edition.
import { PagePlaceholder } from '@/components/PagePlaceholder';
import { OfflineSettingsSection } from '@/features/offline';

export default function PengaturanPage() {
  return (
    <>
      <PagePlaceholder title="Pengaturan" />
      <div className="px-6">
        <OfflineSettingsSection />
      </div>
    </>
  );
}
