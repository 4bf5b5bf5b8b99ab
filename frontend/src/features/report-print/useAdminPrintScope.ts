// The signed-in admin and current store that report printing works for, and the key that changes with them.
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization, useOrganizationRole } from '@/lib/organization/OrganizationProvider';

export interface AdminPrintScope {
  storeId: string | null;
  userId: string | null;
  /** Both known, nothing loading and the user an admin there. */
  ready: boolean;
  /** `store:user` while ready, else empty. */
  key: string;
}

export function useAdminPrintScope(): AdminPrintScope {
  const { user, loading: sessionLoading } = useAuth();
  const { currentOrganization, loading: storesLoading } = useOrganization();
  const role = useOrganizationRole();
  const storeId = currentOrganization?.id ?? null;
  const userId = user?.id ?? null;
  const ready = storeId !== null && userId !== null && role === 'admin' && !sessionLoading && !storesLoading;
  return { storeId, userId, ready, key: ready ? `${storeId}:${userId}` : '' };
}
