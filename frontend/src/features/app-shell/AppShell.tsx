// Layout of every signed-in page. This first form holds the page while the stores load and
// offers plain links to the pages; the full shell (sidebar, header, setup wizard) replaces it.
import { Link, Outlet } from 'react-router';
import { LoadingScreen } from '../../components/LoadingScreen';
import { isDesktopShell } from '../../lib/shell/isDesktopShell';
import { OfflineProvider } from '../offline/OfflineProvider';
import { useOrganization } from '../organization/OrganizationProvider';

const PAGES = [
  ['ringkasan', 'Ringkasan'],
  ['kasir', 'Kasir'],
  ['transaksi', 'Transaksi'],
  ['diskon', 'Diskon'],
  ['produk', 'Produk'],
  ['pengeluaran', 'Pengeluaran'],
  ['pengaturan', 'Pengaturan'],
  ['ai-connect', 'Asisten AI'],
  ['petunjuk', 'Petunjuk'],
] as const;

function ShellLayout() {
  const { loading, error, refreshOrganizations } = useOrganization();
  if (loading) return <LoadingScreen label="Menyiapkan ruang kerja Anda" />;
  if (error) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-6">
        <h1 className="text-lg font-semibold">Toko belum dapat dibuka</h1>
        <p className="text-sm">{error}</p>
        <button type="button" onClick={() => refreshOrganizations().catch(() => {})}>
          Coba lagi
        </button>
      </div>
    );
  }
  return (
    <div className="flex h-full">
      <nav aria-label="Navigasi" className="flex w-48 flex-col gap-1 p-3">
        {PAGES.map(([key, title]) => (
          <Link key={key} to={`/${key}`}>
            {title}
          </Link>
        ))}
      </nav>
      <main className="flex-1 overflow-auto">
        <Outlet />
      </main>
    </div>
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
