// The new-store and edit-store dialogs: their forms, chosen logos and saves. A store created before a
// failed logo upload is kept for the dialog, so "Tambah" again only retries the upload.
import { useMemo, useRef, useState } from 'react';
import {
  createOrganization,
  getOrganization,
  updateOrganization,
  uploadOrganizationLogo,
  type OrganizationRecord,
} from '@/lib/api/organizations';
import { StoreCreation } from '@/lib/organization/storeCreation';
import { CREATE_STORE_FAILED, UPDATE_STORE_FAILED } from './settingsTexts';
import { EMPTY_STORE_FORM, editStoreBody, failureMessage, newStoreBody, storeFormOf, storeNameOf, type StoreForm } from './storeRules';
import { useLogoChoice } from './useLogoChoice';

export function useStoreDialogs(storesChanged: () => Promise<void>) {
  const creation = useMemo(() => new StoreCreation({ createOrganization, uploadOrganizationLogo, updateOrganization }), []);
  const newLogo = useLogoChoice();
  const editLogo = useLogoChoice();
  const [newOpen, setNewOpen] = useState(false);
  const [newForm, setNewForm] = useState<StoreForm>(EMPTY_STORE_FORM);
  const [creating, setCreating] = useState(false);
  const [editId, setEditId] = useState<string | null>(null);
  const [editForm, setEditForm] = useState<StoreForm>(EMPTY_STORE_FORM);
  const [currentLogo, setCurrentLogo] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const editSession = useRef(0);
  // The edit session in which the user last typed: the fresh record fills the form only before that.
  const typedSession = useRef(-1);

  // Closing waits for a running save: the request would go on without the dialog that shows its end.
  const closeNew = () => {
    if (creating) return;
    newLogo.forget();
    setNewOpen(false);
    // A store already created from this form exists now: the form is spent.
    if (creation.store) setNewForm(EMPTY_STORE_FORM);
    creation.reset();
  };

  const create = async () => {
    const body = newStoreBody(newForm);
    if (!body || creating) return;
    setCreating(true);
    try {
      await creation.create(body);
      if (newLogo.file) await creation.uploadLogo(newLogo.file);
      creation.reset();
      newLogo.forget();
      setNewOpen(false);
      setNewForm(EMPTY_STORE_FORM);
      await storesChanged();
    } catch (failure) {
      window.alert(failureMessage(failure, CREATE_STORE_FAILED));
      if (creation.store) await storesChanged();
    } finally {
      setCreating(false);
    }
  };

  const fill = (store: Pick<OrganizationRecord, 'name' | 'metadata' | 'logo'>) => {
    setEditForm(storeFormOf(store));
    setCurrentLogo(store.logo || null);
  };

  const openEdit = (store: OrganizationRecord) => {
    const session = ++editSession.current;
    setEditId(store.id);
    fill(store);
    editLogo.forget();
    getOrganization(store.id)
      .then((fresh) => {
        if (editSession.current === session && typedSession.current !== session) fill(fresh);
      })
      .catch(() => undefined);
  };

  const closeEdit = () => {
    if (saving) return;
    leaveEdit();
  };

  const leaveEdit = () => {
    editSession.current += 1;
    editLogo.forget();
    setCurrentLogo(null);
    setEditId(null);
    setEditForm(EMPTY_STORE_FORM);
  };

  const save = async () => {
    if (editId === null || storeNameOf(editForm) === null || saving) return;
    setSaving(true);
    try {
      const fresh = await getOrganization(editId);
      const body = editStoreBody(editForm, fresh.metadata)!;
      await updateOrganization(editId, body);
      if (editLogo.file) await uploadOrganizationLogo(editId, editLogo.file);
      leaveEdit();
      await storesChanged();
    } catch (failure) {
      window.alert(failureMessage(failure, UPDATE_STORE_FAILED));
    } finally {
      setSaving(false);
    }
  };

  return {
    create: {
      isOpen: newOpen,
      open: () => setNewOpen(true),
      close: closeNew,
      form: newForm,
      setForm: setNewForm,
      logo: newLogo,
      preview: newLogo.preview,
      busy: creating,
      submit: create,
    },
    edit: {
      isOpen: editId !== null,
      open: openEdit,
      close: closeEdit,
      form: editForm,
      setForm: (form: StoreForm) => {
        typedSession.current = editSession.current;
        setEditForm(form);
      },
      logo: editLogo,
      preview: editLogo.preview ?? currentLogo,
      busy: saving,
      canSave: editId !== null && storeNameOf(editForm) !== null,
      submit: save,
    },
  };
}

export type StoreDialogsState = ReturnType<typeof useStoreDialogs>;
export type StoreDialogState = StoreDialogsState['create'] | StoreDialogsState['edit'];
