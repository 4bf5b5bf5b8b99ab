import type { ReactNode } from 'react';
import { Navigate, Outlet, useLocation } from 'react-router';
import { LoadingScreen } from '@/components/LoadingScreen';
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganizationRole } from '@/lib/organization/OrganizationProvider';
import { AiChatPage } from './lazyPages';
import { defaultPageKey, rememberReturnPath } from '@/lib/auth/postLoginPath';
import { PageSuspense } from './PageSuspense';

export const SESSION_LOADING_TEXT = 'Loading...';

export function RequireAuth() {
  const { user, loading } = useAuth();
  const location = useLocation();
  if (loading) return <LoadingScreen label={SESSION_LOADING_TEXT} />;
  if (user) return <Outlet />;
  rememberReturnPath(location.pathname, location.search);
  return <Navigate to="/login" replace />;
}

export function AdminRoute({ children }: { children: ReactNode }) {
  const role = useOrganizationRole();
  if (role !== 'admin') return <Navigate to="/kasir" replace />;
  return <>{children}</>;
}

export function IndexRedirect() {
  const role = useOrganizationRole();
  return <Navigate to={`/${defaultPageKey(role)}`} replace />;
}

export function AiRoute() {
  const role = useOrganizationRole();
  if (role === 'admin') return <Navigate to="/ai-connect" replace />;
  return (
    <PageSuspense>
      <AiChatPage />
    </PageSuspense>
  );
}
