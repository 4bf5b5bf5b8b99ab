// Layout of every signed-in page: the store setup wizard while the user has no store, the
// workspace status while stores load, else the wide (sidebar) or narrow (header, bottom bar) frame.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router';
import { WorkspaceStatus } from '@/components/WorkspaceStatus';
import { WIDE_LAYOUT_QUERY, useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { CredentialNotice } from './CredentialNotice';
import { MobileBottomNav } from './MobileBottomNav';
import { pageKeyOf, pageTitleOf } from './navigationItems';
import { ProfileMenu } from './ProfileMenu';
import { Sidebar } from './Sidebar';
import { OfflineProvider } from '@/features/offline';
import { StoreSetupWizard } from '@/features/onboarding';
import { AiReportPrintPoller } from '@/features/report-print';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { PullIndicator } from './PullIndicator';
import { usePullToRefresh } from './usePullToRefresh';
import { useRouteHeadingFocus } from './useRouteHeadingFocus';
import { useStoreOnboarding } from './useStoreOnboarding';

export const OFFLINE_SYNCED_EVENT = 'lumaro-offline-synced';
const SETTINGS_KEY = 'pengaturan';
const PRODUCT_NAME = 'lumaro';
export const WIZARD_DOCUMENT_TITLE = `Siapkan toko - ${PRODUCT_NAME}`;

export function documentTitle(wizard: boolean, pageTitle: string | null): string {
  if (wizard) return WIZARD_DOCUMENT_TITLE;
  return pageTitle ? `${pageTitle} - ${PRODUCT_NAME}` : PRODUCT_NAME;
}

function NarrowLayout({
  pageKey,
  pageTitle,
  page,
  onRefresh,
}: {
  pageKey: string | null;
  pageTitle: string | null;
  page: ReactNode;
  onRefresh: () => Promise<void>;
}) {
  const navigate = useNavigate();
  const pull = usePullToRefresh(onRefresh);
  const frame = useRef<HTMLDivElement>(null);
  useRouteHeadingFocus(frame, useLocation().pathname);
  return (
    <div ref={frame} className="flex h-dvh flex-col overflow-hidden bg-background">
      <ProfileMenu isMobile pageTitle={pageTitle} />
      <main
        className="min-h-0 flex-1 overflow-x-hidden overflow-y-auto overscroll-contain px-4"
        style={{ paddingBottom: 'var(--lumaro-nav-clearance)' }}
        onTouchStart={pull.onTouchStart}
        onTouchMove={pull.onTouchMove}
        onTouchEnd={pull.onTouchEnd}
        onTouchCancel={pull.onTouchCancel}
      >
        <PullIndicator distance={pull.distance} refreshing={pull.refreshing} />
        <CredentialNotice />
        {page}
      </main>
      <MobileBottomNav pageKey={pageKey} onNavigate={(key) => navigate(`/${key}`)} />
    </div>
  );
}

function WideLayout({ pageKey, page }: { pageKey: string | null; page: ReactNode }) {
  const frame = useRef<HTMLDivElement>(null);
  useRouteHeadingFocus(frame, useLocation().pathname);
  return (
    <div ref={frame} className="flex h-full flex-col bg-background">
      <div className="app-wide-layout flex min-h-0 flex-1 gap-3 px-3 pb-3">
        <Sidebar pageKey={pageKey} />
        <main className="min-h-0 min-w-0 flex-1 overflow-y-auto rounded-[24px]">
          <CredentialNotice />
          {page}
        </main>
      </div>
    </div>
  );
}

function ShellLayout() {
  const onboarding = useStoreOnboarding();
  const { refreshOrganizations, refreshNotice } = useOrganization();
  const location = useLocation();
  const navigate = useNavigate();
  const wide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const [wizardOpen, setWizardOpen] = useState(false);
  const [remounts, setRemounts] = useState(0);
  const pageKey = pageKeyOf(location.pathname);
  const pageTitle = pageTitleOf(pageKey);

  // The flag keeps the wizard up while the store list reloads during setup.
  if (onboarding.shouldShowOnboarding && !wizardOpen) setWizardOpen(true);
  if (onboarding.hasStore && wizardOpen) setWizardOpen(false);
  const showWizard = (wizardOpen || onboarding.shouldShowOnboarding) && !onboarding.hasStore;

  useEffect(() => {
    document.title = documentTitle(showWizard, pageTitle);
  }, [showWizard, pageTitle]);

  useEffect(() => {
    const onSynced = () => {
      if (pageKey !== SETTINGS_KEY) setRemounts((count) => count + 1);
    };
    window.addEventListener(OFFLINE_SYNCED_EVENT, onSynced);
    return () => window.removeEventListener(OFFLINE_SYNCED_EVENT, onSynced);
  }, [pageKey]);

  const completeSetup = useCallback(() => {
    setWizardOpen(false);
    navigate('/produk', { replace: true });
  }, [navigate]);

  const pullRefresh = useCallback(async () => {
    await refreshOrganizations().catch(() => undefined);
    setRemounts((count) => count + 1);
  }, [refreshOrganizations]);

  if (showWizard) return <StoreSetupWizard onComplete={completeSetup} />;
  if (onboarding.isChecking || onboarding.error) {
    return <WorkspaceStatus error={onboarding.error} onRetry={onboarding.retry} />;
  }
  const page = (
    <>
      {refreshNotice ? (
        <p role="status" className="mb-3 rounded-lg bg-warning-soft px-3 py-2 text-sm">
          {refreshNotice}
        </p>
      ) : null}
      <div key={`${location.pathname}|${remounts}`} className="contents">
        <Outlet />
      </div>
    </>
  );
  // The report poller stands beside the layout, so a change between the wide and narrow layouts keeps it running.
  return (
    <>
      <AiReportPrintPoller />
      {wide ? (
        <WideLayout pageKey={pageKey} page={page} />
      ) : (
        <NarrowLayout pageKey={pageKey} pageTitle={pageTitle} page={page} onRefresh={pullRefresh} />
      )}
    </>
  );
}

export function AppShell() {
  return isDesktopShell() ? (
    <OfflineProvider>
      <ShellLayout />
    </OfflineProvider>
  ) : (
    <ShellLayout />
  );
}
