import { Outlet } from 'react-router';
import { AuthProvider } from '@/lib/auth/AuthProvider';
import { CartProvider } from '@/features/kasir/CartProvider';
import { OrganizationProvider } from '@/lib/organization/OrganizationProvider';
import { PrintReportLinkListener } from '@/features/report-print';

export function AppProviders() {
  return (
    <AuthProvider>
      <OrganizationProvider>
        <CartProvider>
          <PrintReportLinkListener />
          <Outlet />
        </CartProvider>
      </OrganizationProvider>
    </AuthProvider>
  );
}
