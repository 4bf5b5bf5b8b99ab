// Members of the selected store: the list (a late answer for another store is dropped), adding one,
// changing a role in the row's editor and removing one. Failures show their text.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  addMember,
  listMembers,
  removeMember,
  updateMember,
  type OrganizationMember,
  type StoreRole,
} from '@/lib/api/organizations';
import { ADD_MEMBER_FAILED, CONFIRM_REMOVE_MEMBER, REMOVE_MEMBER_FAILED, UPDATE_ROLE_FAILED } from './settingsTexts';
import { failureMessage, memberEmailOf, readMembers } from './storeRules';

export const DEFAULT_ROLE: StoreRole = 'admin';

export function useMembers(storeId: string | null) {
  const [members, setMembers] = useState<OrganizationMember[]>([]);
  const [loading, setLoading] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [editRole, setEditRole] = useState<StoreRole>(DEFAULT_ROLE);
  // One role change at a time: a second press while the first is on its way would send it again.
  const roleSaving = useRef(false);
  const [savingRole, setSavingRole] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [email, setEmail] = useState('');
  const [role, setRole] = useState<StoreRole>(DEFAULT_ROLE);
  const [addError, setAddError] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const selected = useRef(storeId);
  selected.current = storeId;

  const reload = useCallback(async (id: string) => {
    setLoading(true);
    try {
      const answer = readMembers(await listMembers(id));
      if (selected.current === id) setMembers(answer);
    } catch {
      // The list stays as it was.
    } finally {
      if (selected.current === id) setLoading(false);
    }
  }, []);

  useEffect(() => {
    setMembers([]);
    setEditingId(null);
    setEditRole(DEFAULT_ROLE);
    if (storeId) void reload(storeId);
    else setLoading(false);
  }, [storeId, reload]);

  const add = async () => {
    const address = memberEmailOf(email);
    if (!storeId || address === null || adding) return;
    setAddError(null);
    setAdding(true);
    try {
      await addMember(storeId, { email: address, role });
      setDialogOpen(false);
      setEmail('');
      setRole(DEFAULT_ROLE);
      await reload(storeId);
    } catch (failure) {
      setAddError(failureMessage(failure, ADD_MEMBER_FAILED));
    } finally {
      setAdding(false);
    }
  };

  const startEdit = (member: OrganizationMember) => {
    setEditingId(member.id);
    setEditRole(member.role);
  };

  const cancelEdit = () => {
    setEditingId(null);
    setEditRole(DEFAULT_ROLE);
  };

  const saveRole = async () => {
    if (!storeId || editingId === null || roleSaving.current) return;
    roleSaving.current = true;
    setSavingRole(true);
    try {
      await updateMember(storeId, editingId, { role: editRole });
    } catch (failure) {
      window.alert(failureMessage(failure, UPDATE_ROLE_FAILED));
      return;
    } finally {
      roleSaving.current = false;
      setSavingRole(false);
    }
    cancelEdit();
    await reload(storeId);
  };

  const remove = async (memberId: string) => {
    if (!storeId || !window.confirm(CONFIRM_REMOVE_MEMBER)) return;
    try {
      await removeMember(storeId, memberId);
    } catch (failure) {
      window.alert(failureMessage(failure, REMOVE_MEMBER_FAILED));
      return;
    }
    await reload(storeId);
  };

  return {
    members,
    loading,
    editingId,
    editRole,
    setEditRole,
    startEdit,
    cancelEdit,
    saveRole,
    savingRole,
    remove,
    dialog: {
      isOpen: dialogOpen,
      open: () => setDialogOpen(true),
      close: () => setDialogOpen(false),
      email,
      setEmail,
      role,
      setRole,
      error: addError,
      adding,
      add,
    },
  };
}

export type MembersState = ReturnType<typeof useMembers>;
