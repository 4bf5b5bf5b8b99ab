// Store provider. This first form loads the user's stores, picks the current one and publishes it;
// the full store handling builds on the same interface.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  getActiveOrganization,
  listMembers,
  listOrganizations,
  setActiveOrganization,
  type OrganizationMember,
  type OrganizationRecord,
} from '../../lib/api/organizations';
import { setRequestStore } from '../../lib/api/requestStore';
import { useAuth } from '../auth/AuthProvider';

export interface Organization extends OrganizationRecord {
  members?: OrganizationMember[];
}

export interface OrganizationContextValue {
  currentOrganization: Organization | null;
  organizations: Organization[];
  loading: boolean;
  error: string | null;
  organizationChangeKey: number;
  setCurrentOrganization: (organization: Organization | null) => Promise<void>;
  refreshOrganizations: (preferredId?: string) => Promise<void>;
}

export const USE_ORGANIZATION_OUTSIDE_TEXT = 'useOrganization must be used within an OrganizationProvider';
export const STORES_FAILED_TEXT = 'Data toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.';
const STORE_LIST_LIMIT = 100;

const OrganizationContext = createContext<OrganizationContextValue | null>(null);

export function OrganizationProvider({ children }: { children: ReactNode }) {
  const { user, loading: sessionLoading } = useAuth();
  const [organizations, setOrganizations] = useState<Organization[]>([]);
  const [currentOrganization, setCurrent] = useState<Organization | null>(null);
  const [storesLoading, setStoresLoading] = useState(true);
  const [finishedUserId, setFinishedUserId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [organizationChangeKey, setChangeKey] = useState(0);
  const generation = useRef(0);
  const userId = user?.id ?? null;

  const refreshOrganizations = useCallback(
    async (preferredId?: string) => {
      if (!userId) {
        if (sessionLoading) return;
        generation.current += 1;
        setRequestStore(null);
        setOrganizations([]);
        setCurrent(null);
        setError(null);
        setFinishedUserId(null);
        setStoresLoading(false);
        return;
      }
      const mine = ++generation.current;
      setStoresLoading(true);
      setError(null);
      try {
        const answer = await listOrganizations(0, STORE_LIST_LIMIT);
        if (mine !== generation.current) return;
        const list = (Array.isArray(answer) ? answer : []) as Organization[];
        if (list.length === 0) {
          setRequestStore(null);
          setOrganizations([]);
          setCurrent(null);
          return;
        }
        const activeId = await getActiveOrganization();
        if (mine !== generation.current) return;
        const chosen =
          list.find((entry) => entry.id === preferredId) ?? list.find((entry) => entry.id === activeId) ?? list[0];
        if (activeId !== chosen.id) await setActiveOrganization(chosen.id);
        const members = await listMembers(chosen.id);
        if (mine !== generation.current) return;
        setRequestStore(chosen.id);
        setOrganizations(list);
        setCurrent({ ...chosen, members: Array.isArray(members) ? (members as OrganizationMember[]) : [] });
      } catch (failure) {
        if (mine === generation.current) setError(STORES_FAILED_TEXT);
        throw failure;
      } finally {
        if (mine === generation.current) {
          setFinishedUserId(userId);
          setStoresLoading(false);
        }
      }
    },
    [userId, sessionLoading],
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
    refreshOrganizations().catch(() => {});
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
      organizationChangeKey,
      setCurrentOrganization,
      refreshOrganizations,
    }),
    [currentOrganization, organizations, loading, error, organizationChangeKey, setCurrentOrganization, refreshOrganizations],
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
