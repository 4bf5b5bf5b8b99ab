import { useCallback } from 'react';
import { useOrganization, type Organization } from '@/lib/organization/OrganizationProvider';

// Switches the store; the picker closes only when the switch went through.
export function useStoreSelection(close: () => void): (store: Organization) => void {
  const { setCurrentOrganization } = useOrganization();
  return useCallback(
    (store: Organization) => {
      setCurrentOrganization(store).then(close, () => undefined);
    },
    [setCurrentOrganization, close],
  );
}
