import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export interface StoreOnboarding {
  shouldShowOnboarding: boolean;
  hasStore: boolean;
  isChecking: boolean;
  error: string | null;
  retry: () => Promise<void>;
}

export function useStoreOnboarding(): StoreOnboarding {
  const { user, loading: sessionLoading } = useAuth();
  const { currentOrganization, organizations, loading, error, refreshOrganizations } = useOrganization();
  const isChecking = sessionLoading || loading;
  const hasStore = currentOrganization !== null || organizations.length > 0;
  return {
    shouldShowOnboarding: user !== null && !isChecking && !error && !hasStore,
    hasStore,
    isChecking,
    error,
    retry: () => refreshOrganizations(),
  };
}
