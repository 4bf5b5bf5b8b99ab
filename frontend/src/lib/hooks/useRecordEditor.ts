// What a list page does with its records: the create/edit dialog (closed when the store changes, since
// it belonged to the previous one) and deleting a record after a confirmation.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export interface RecordDeletion {
  deleteRecord: (id: number) => Promise<unknown>;
  confirmText: string;
  failedText: string;
}

// `onDialogClosed` runs whenever the dialog closes, also on a store change (e.g. to end a read that
// would open it).
export function useRecordEditor<T>(deletion: RecordDeletion, onListChanged: () => void, onDialogClosed?: () => void) {
  const { organizationChangeKey } = useOrganization();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<T | null>(null);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const latest = useRef({ deletion, onListChanged, onDialogClosed });
  latest.current = { deletion, onListChanged, onDialogClosed };

  const openWith = useCallback((record: T | null) => {
    setEditing(record);
    setDialogOpen(true);
  }, []);

  const closeDialog = useCallback(() => {
    latest.current.onDialogClosed?.();
    setDialogOpen(false);
    setEditing(null);
  }, []);

  const store = useRef(organizationChangeKey);
  useEffect(() => {
    if (store.current === organizationChangeKey) return;
    store.current = organizationChangeKey;
    closeDialog();
  }, [organizationChangeKey, closeDialog]);

  const remove = useCallback(async (id: number) => {
    const { deleteRecord, confirmText, failedText } = latest.current.deletion;
    if (!window.confirm(confirmText)) return;
    setDeletingId(id);
    try {
      await deleteRecord(id);
      latest.current.onListChanged();
    } catch {
      window.alert(failedText);
    } finally {
      setDeletingId((current) => (current === id ? null : current));
    }
  }, []);

  return { dialogOpen, editing, deletingId, openWith, closeDialog, remove };
}
