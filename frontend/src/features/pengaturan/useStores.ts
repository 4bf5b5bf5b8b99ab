// The "Toko" tab's store list and selection. Every change of a store also reloads the store provider
// (quietly, failures ignored), so the switcher shows new names and a deleted current store is left.
import { useCallback, useEffect, useState } from 'react';
import { deleteOrganization, listOrganizations, type OrganizationRecord } from '@/lib/api/organizations';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { CONFIRM_DELETE_STORE, DELETE_STORE_FAILED } from './settingsTexts';
import { afterStoreDeleted, autoSelection, failureMessage, readStores } from './storeRules';

export const STORE_LIST_LIMIT = 100;

export function useStores({ wide }: { wide: boolean }) {
  const { refreshOrganizations } = useOrganization();
  const [stores, setStores] = useState<OrganizationRecord[]>([]);
  const [loading, setLoading] = useState(false);
  const [selectedId, setSelectedId] = useState<string | null>(null);

  const reload = useCallback(async () => {
    setLoading(true);
    try {
      setStores(readStores(await listOrganizations(0, STORE_LIST_LIMIT)));
    } catch {
      // The list stays as it was.
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void reload();
  }, [reload]);

  const automatic = autoSelection(wide, selectedId, stores);
  useEffect(() => {
    if (automatic !== selectedId) setSelectedId(automatic);
  }, [automatic, selectedId]);

  const storesChanged = useCallback(async () => {
    await Promise.all([reload(), refreshOrganizations(undefined, { quiet: true }).catch(() => undefined)]);
  }, [reload, refreshOrganizations]);

  const remove = useCallback(
    async (id: string) => {
      if (!window.confirm(CONFIRM_DELETE_STORE)) return;
      try {
        await deleteOrganization(id);
      } catch (failure) {
        window.alert(failureMessage(failure, DELETE_STORE_FAILED));
        return;
      }
      // Left out at once, so that a wide window's automatic choice never lands on the deleted store.
      setStores((list) => afterStoreDeleted(list, id, null).stores);
      setSelectedId((current) => (current === id ? null : current));
      await storesChanged();
    },
    [storesChanged],
  );

  return {
    stores,
    loading,
    selectedId,
    selected: stores.find((store) => store.id === selectedId) ?? null,
    select: setSelectedId,
    remove,
    storesChanged,
  };
}

export type StoresState = ReturnType<typeof useStores>;
