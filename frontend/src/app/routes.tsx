import type { ComponentType, LazyExoticComponent } from 'react';
import type { RouteObject } from 'react-router';
import { AppShell } from './layout/AppShell';
import { AuthCallbackPage } from '@/features/login/AuthCallbackPage';
import { DesktopSignInPage } from '@/features/desktop-sign-in/DesktopSignInPage';
import { LoginPage } from '@/features/login/LoginPage';
import { AppProviders } from './AppProviders';
import { ENTRY_DOCUMENT_PATH, EntryDocumentRedirect } from './EntryDocumentRedirect';
import { AdminRoute, AiRoute, IndexRedirect, RequireAuth } from './guards';
import * as pages from './lazyPages';
import { NotFoundPage } from './NotFoundPage';
import { PageSuspense } from './PageSuspense';
import { LinkIntakeRoot } from './LinkIntakeRoot';

type Page = LazyExoticComponent<ComponentType>;

function lazyPage(Page: Page) {
  return (
    <PageSuspense>
      <Page />
    </PageSuspense>
  );
}

// The role is decided before the page module is fetched.
function adminPage(Page: Page) {
  return <AdminRoute>{lazyPage(Page)}</AdminRoute>;
}

export const routes: RouteObject[] = [
  { path: ENTRY_DOCUMENT_PATH, element: <EntryDocumentRedirect /> },
  { path: '/login', element: <LoginPage /> },
  { path: '/auth/callback', element: <AuthCallbackPage /> },
  { path: '/auth/desktop-sign-in', element: <DesktopSignInPage /> },
  { path: '/api/auth/callback', element: <AuthCallbackPage /> },
  {
    element: <AppProviders />,
    children: [
      {
        element: <RequireAuth />,
        children: [
          { path: 'ai-connect/authorize', element: lazyPage(pages.AiConnectAuthorizePage) },
          {
            element: <AppShell />,
            children: [
              { index: true, element: <IndexRedirect /> },
              { path: 'ringkasan', element: adminPage(pages.RingkasanPage) },
              { path: 'transaksi', element: adminPage(pages.TransaksiPage) },
              { path: 'diskon', element: lazyPage(pages.DiskonPage) },
              { path: 'produk', element: lazyPage(pages.ProdukPage) },
              { path: 'kasir', element: lazyPage(pages.KasirPage) },
              { path: 'pengeluaran', element: lazyPage(pages.PengeluaranPage) },
              { path: 'pengaturan', element: lazyPage(pages.PengaturanPage) },
              { path: 'ai', element: <AiRoute /> },
              { path: 'ai-connect', element: adminPage(pages.AiConnectPage) },
              { path: 'laporan/cetak', element: adminPage(pages.ReportPrintPage) },
              { path: 'petunjuk', element: lazyPage(pages.PetunjukPage) },
              { path: '*', element: <NotFoundPage /> },
            ],
          },
        ],
      },
    ],
  },
];

// Every route under the deep-link intake, so a print link that reaches a signed-out window (on the sign-in page)
// still opens its page, which the sign-in then brings the user back to.
export const rootRoutes: RouteObject[] = [{ element: <LinkIntakeRoot />, children: routes }];
