import { Outlet } from 'react-router';
import { AuthProvider } from '../features/auth/AuthProvider';
import { CartProvider } from '../features/kasir/CartProvider';
import { OrganizationProvider } from '../features/organization/OrganizationProvider';
import { PrintReportLinkListener } from '../features/report-print/PrintReportLinkListener';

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
