// The settings page; until its tabs land it shows the offline block of the shell edition.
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
