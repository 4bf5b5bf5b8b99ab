// The settings page: one card of tabs (profile, stores and members, theme, synchronisation, receipt
// design, printer, version), each shown to whom it concerns.
import { Tabs } from '@heroui/react';
import type { ReactNode } from 'react';
import { PageHeading } from '@/components/PageHeading';
import { OfflineSettingsSection } from '@/features/offline';
import { AiReportPrintToggle } from '@/features/report-print';
import { ReceiptDesignTab, ReceiptPrinterSettings } from '@/features/printing';
import { useOrganization, useOrganizationRole } from '@/lib/organization/OrganizationProvider';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { ProfileTab } from './components/ProfileTab';
import { StoresTab } from './components/StoresTab';
import { ThemeTab } from './components/ThemeTab';
import { VersionTab } from './components/VersionTab';
import { PAGE_DESCRIPTION, PAGE_TITLE } from './settingsTexts';
import { visibleTabs, type SettingsTabId } from './settingsTabs';

function TabContent({ id, storeName }: { id: SettingsTabId; storeName: string | undefined }): ReactNode {
  switch (id) {
    case 'profil':
      return <ProfileTab />;
    case 'toko':
      return <StoresTab />;
    case 'tema':
      return <ThemeTab />;
    case 'sinkronisasi':
      return <OfflineSettingsSection />;
    case 'struk':
      return <ReceiptDesignTab />;
    case 'printer':
      return (
        <>
          <ReceiptPrinterSettings storeName={storeName} />
          <AiReportPrintToggle />
        </>
      );
    case 'notifikasi':
      return <VersionTab />;
  }
}

export default function PengaturanPage() {
  const { currentOrganization } = useOrganization();
  const admin = useOrganizationRole() === 'admin';
  const tabs = visibleTabs({ admin, desktop: isDesktopShell() });
  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading title={PAGE_TITLE} description={PAGE_DESCRIPTION} />
      <div className="rounded-xl border border-separator bg-surface p-4">
        <Tabs key={admin ? 'admin' : 'member'} defaultSelectedKey="profil">
          <Tabs.ListContainer className="overflow-x-auto">
            <Tabs.List aria-label={PAGE_TITLE}>
              {tabs.map((tab) => (
                <Tabs.Tab key={tab.id} id={tab.id} className="min-w-[60px] whitespace-nowrap">
                  {tab.label}
                  <Tabs.Indicator />
                </Tabs.Tab>
              ))}
            </Tabs.List>
          </Tabs.ListContainer>
          {tabs.map((tab) => (
            <Tabs.Panel key={tab.id} id={tab.id} className="pt-4">
              <TabContent id={tab.id} storeName={currentOrganization?.name} />
            </Tabs.Panel>
          ))}
        </Tabs>
      </div>
    </div>
  );
}
