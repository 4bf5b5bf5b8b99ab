// The store provider: loads the signed-in user's stores, keeps the current one in step with
// the API's active store and counts store switches. The latest load wins.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  getActiveOrganization,
  listMembers,
  listOrganizations,
  setActiveOrganization,
  type OrganizationMember,
  type OrganizationRecord,
} from '@/lib/api/organizations';
import { setRequestStore } from '@/lib/api/requestStore';
import { useAuth } from '@/lib/auth/AuthProvider';
import { normalizeMember, normalizeOrganization, type Organization } from './normalizeOrganization';

export type { Organization };

export interface OrganizationContextValue {
  currentOrganization: Organization | null;
  organizations: Organization[];
  loading: boolean;
  error: string | null;
  // A refresh failed while a list was on screen: the list stays, and this says it may be old.
  refreshNotice: string | null;
  organizationChangeKey: number;
  setCurrentOrganization: (organization: Organization | null) => Promise<void>;
  /** A quiet refresh keeps `loading` false, so the frame keeps the page on screen while the list reloads. */
  refreshOrganizations: (preferredId?: string, options?: { quiet?: boolean }) => Promise<void>;
}

export const USE_ORGANIZATION_OUTSIDE_TEXT = 'useOrganization must be used within an OrganizationProvider';
export const STORES_FAILED_TEXT = 'Data toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.';
export const STORES_REFRESH_FAILED_TEXT = 'Daftar toko belum dapat diperbarui. Yang tampil adalah data terakhir.';
export const NEW_STORE_MISSING_TEXT = 'Toko baru belum tersedia. Coba lagi.';
const STORE_LIST_LIMIT = 100;

const OrganizationContext = createContext<OrganizationContextValue | null>(null);

export function OrganizationProvider({ children }: { children: ReactNode }) {
  const { user, loading: sessionLoading } = useAuth();
  const [organizations, setOrganizations] = useState<Organization[]>([]);
  const [currentOrganization, setCurrent] = useState<Organization | null>(null);
  const [storesLoading, setStoresLoading] = useState(true);
  const [finishedUserId, setFinishedUserId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [refreshNotice, setRefreshNotice] = useState<string | null>(null);
  // Whether the user's stores are on screen: a failed reload then keeps them instead of taking the page.
  const listShown = useRef(false);
  const [organizationChangeKey, setChangeKey] = useState(0);
  const generation = useRef(0);
  const stateUserId = useRef<string | null>(null);
  const userId = user?.id ?? null;

  const dropStores = useCallback(() => {
    listShown.current = false;
    setRequestStore(null);
    setOrganizations([]);
    setCurrent(null);
  }, []);

  const refreshOrganizations = useCallback(
    async (preferredId?: string, options: { quiet?: boolean } = {}) => {
      if (!userId) {
        if (sessionLoading) return;
        generation.current += 1;
        stateUserId.current = null;
        dropStores();
        setError(null);
        setRefreshNotice(null);
        setFinishedUserId(null);
        setStoresLoading(false);
        return;
      }
      const mine = ++generation.current;
      const isLatest = () => mine === generation.current;
      if (stateUserId.current !== userId) {
        stateUserId.current = userId;
        dropStores();
      }
      if (!options.quiet) setStoresLoading(true);
      setError(null);
      try {
        const answer = await listOrganizations(0, STORE_LIST_LIMIT);
        if (!isLatest()) return;
        const list = (Array.isArray(answer) ? (answer as OrganizationRecord[]) : []).map(normalizeOrganization);
        if (preferredId !== undefined && !list.some((entry) => entry.id === preferredId)) {
          throw new Error(NEW_STORE_MISSING_TEXT);
        }
        if (list.length === 0) {
          dropStores();
          return;
        }
        const activeId = await getActiveOrganization();
        if (!isLatest()) return;
        const chosen = list.find((entry) => entry.id === preferredId) ?? list.find((entry) => entry.id === activeId) ?? list[0];
        if (activeId !== chosen.id) {
          await setActiveOrganization(chosen.id);
          if (!isLatest()) return;
        }
        const members = await listMembers(chosen.id);
        if (!isLatest()) return;
        setRequestStore(chosen.id);
        listShown.current = true;
        setRefreshNotice(null);
        setOrganizations(list);
        setCurrent({
          ...chosen,
          members: (Array.isArray(members) ? (members as OrganizationMember[]) : []).map(normalizeMember),
        });
      } catch (failure) {
        if (isLatest()) {
          if (listShown.current) setRefreshNotice(STORES_REFRESH_FAILED_TEXT);
          else setError(STORES_FAILED_TEXT);
        }
        throw failure;
      } finally {
        if (isLatest()) {
          setFinishedUserId(userId);
          setStoresLoading(false);
        }
      }
    },
    [userId, sessionLoading, dropStores],
  );

  const setCurrentOrganization = useCallback(
    async (organization: Organization | null) => {
      if (organization) {
        await setActiveOrganization(organization.id);
        await refreshOrganizations(organization.id);
      } else {
        await setActiveOrganization(null);
        setRequestStore(null);
        setCurrent(null);
      }
      setChangeKey((key) => key + 1);
    },
    [refreshOrganizations],
  );

  useEffect(() => {
    refreshOrganizations().catch(() => undefined);
    return () => {
      generation.current += 1;
    };
  }, [refreshOrganizations]);

  const loading = sessionLoading || storesLoading || (userId !== null && finishedUserId !== userId);
  const value = useMemo(
    () => ({
      currentOrganization,
      organizations,
      loading,
      error,
      refreshNotice,
      organizationChangeKey,
      setCurrentOrganization,
      refreshOrganizations,
    }),
    [currentOrganization, organizations, loading, error, refreshNotice, organizationChangeKey, setCurrentOrganization, refreshOrganizations],
  );
  return <OrganizationContext.Provider value={value}>{children}</OrganizationContext.Provider>;
}

export function useOrganization(): OrganizationContextValue {
  const value = useContext(OrganizationContext);
  if (!value) throw new Error(USE_ORGANIZATION_OUTSIDE_TEXT);
  return value;
}

export function useOrganizationRole(): string | null {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  if (!user || !currentOrganization?.members) return null;
  return currentOrganization.members.find((member) => member.userId === user.id)?.role ?? null;
}
