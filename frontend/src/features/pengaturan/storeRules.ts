// Rules of the store and member changes on the settings page, kept apart from React so that tests
// reach them directly.
import type { OrganizationMember, OrganizationRecord, StoreRole } from '@/lib/api/organizations';
import { readStoreDescription, writeStoreDescription } from '@/features/printing';

export interface StoreForm {
  name: string;
  description: string;
}

export const EMPTY_STORE_FORM: StoreForm = { name: '', description: '' };

/** A name made only of blanks counts as no name. */
export function storeNameOf(form: StoreForm): string | null {
  const name = form.name.trim();
  return name === '' ? null : name;
}

function isJsonObjectText(text: string): boolean {
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed);
  } catch {
    return false;
  }
}

/**
 * The body of a new store: the trimmed name and, when there is a description, the description as
 * typed. A description that is itself JSON object text would read back as metadata keys rather than
 * as the description, so it is wrapped into the metadata object instead.
 */
export function newStoreBody(form: StoreForm): { name: string; metadata?: string } | null {
  const name = storeNameOf(form);
  if (name === null) return null;
  if (form.description.trim() === '') return { name };
  const metadata = isJsonObjectText(form.description) ? writeStoreDescription(null, form.description) : form.description;
  return { name, metadata };
}

/** The edit body: the description written into the freshly read metadata, so its other keys survive. */
export function editStoreBody(form: StoreForm, freshMetadata: unknown): { name: string; metadata: string } | null {
  const name = storeNameOf(form);
  if (name === null) return null;
  return { name, metadata: writeStoreDescription(freshMetadata, form.description || '') };
}

export function storeFormOf(store: Pick<OrganizationRecord, 'name' | 'metadata'>): StoreForm {
  return { name: store.name, description: readStoreDescription(store.metadata) };
}

/** The member's address as sent: without surrounding blanks; null when nothing is left. */
export function memberEmailOf(typed: string): string | null {
  const email = typed.trim();
  return email === '' ? null : email;
}

export function failureMessage(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message ? failure.message : fallback;
}

/** The list without the deleted store, and the selection that remains. */
export function afterStoreDeleted<T extends { id: string }>(
  stores: readonly T[],
  deletedId: string,
  selectedId: string | null,
): { stores: T[]; selectedId: string | null } {
  return {
    stores: stores.filter((store) => store.id !== deletedId),
    selectedId: selectedId === deletedId ? null : selectedId,
  };
}

/** The store the detail column should show on its own: the first one on wide windows when none is chosen. */
export function autoSelection(wide: boolean, selectedId: string | null, stores: readonly { id: string }[]): string | null {
  if (selectedId !== null || !wide || stores.length === 0) return selectedId;
  return stores[0]!.id;
}

export const ROLE_CHOICES: readonly { value: StoreRole; label: string }[] = [
  { value: 'admin', label: 'Admin' },
  { value: 'user', label: 'User' },
];

export function readStores(answer: unknown): OrganizationRecord[] {
  return Array.isArray(answer) ? (answer as OrganizationRecord[]) : [];
}

export function readMembers(answer: unknown): OrganizationMember[] {
  return Array.isArray(answer) ? (answer as OrganizationMember[]) : [];
}
