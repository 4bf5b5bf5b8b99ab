// The settings page, for now holding only its two receipt tabs ("Desain Struk" for admins, "Printer" for
// everyone) and the offline block of the shell edition; the other tabs of the page are not built yet.
import { Tabs } from '@heroui/react';
import { PageHeading } from '@/components/PageHeading';
import { OfflineSettingsSection } from '@/features/offline';
import { ReceiptDesignTab, ReceiptPrinterSettings } from '@/features/printing';
import { useOrganization, useOrganizationRole } from '@/lib/organization/OrganizationProvider';

export default function PengaturanPage() {
  const { currentOrganization } = useOrganization();
  const admin = useOrganizationRole() === 'admin';
  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading title="Pengaturan" description="Kelola pengaturan aplikasi dan preferensi Anda" />
      <div className="rounded-xl border p-4">
        <Tabs key={admin ? 'admin' : 'member'}>
          <Tabs.ListContainer className="overflow-x-auto">
            <Tabs.List aria-label="Pengaturan">
              {admin && (
                <Tabs.Tab id="struk" className="min-w-[60px]">
                  Desain Struk
                  <Tabs.Indicator />
                </Tabs.Tab>
              )}
              <Tabs.Tab id="printer" className="min-w-[60px]">
                Printer
                <Tabs.Indicator />
              </Tabs.Tab>
            </Tabs.List>
          </Tabs.ListContainer>
          {admin && (
            <Tabs.Panel id="struk" className="pt-4">
              <ReceiptDesignTab />
            </Tabs.Panel>
          )}
          <Tabs.Panel id="printer" className="pt-4">
            <ReceiptPrinterSettings storeName={currentOrganization?.name} />
          </Tabs.Panel>
        </Tabs>
      </div>
      <OfflineSettingsSection />
    </div>
  );
}
