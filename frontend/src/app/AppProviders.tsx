import { Outlet } from 'react-router';
import { AuthProvider } from '@/lib/auth/AuthProvider';
import { CartProvider } from '@/features/kasir/CartProvider';
import { OrganizationProvider } from '@/lib/organization/OrganizationProvider';

export function AppProviders() {
  return (
    <AuthProvider>
      <OrganizationProvider>
        <CartProvider>
          <Outlet />
        </CartProvider>
      </OrganizationProvider>
    </AuthProvider>
  );
}
