// Store ("organisation") requests of the remote API.
import { apiUrl } from './api';
import { imageForm, requestJson, requestNothing, withQuery } from './request';

const ORGANIZATIONS_URL = apiUrl('/organizations');

export type StoreRole = 'admin' | 'user';

export interface MemberUser {
  id: string;
  email: string;
  name?: string | null;
  image?: string | null;
  [key: string]: unknown;
}

export interface OrganizationMember {
  id: string;
  userId: string;
  role: StoreRole;
  user: MemberUser;
}

export interface OrganizationRecord {
  id: string;
  name: string;
  slug: string;
  logo: string | null;
  metadata: unknown;
  createdAt: string;
  [key: string]: unknown;
}

export function listOrganizations(offset = 0, limit = 10, search?: string): Promise<unknown> {
  const query = new URLSearchParams({ offset: String(offset), limit: String(limit) });
  if (search !== undefined) query.set('search', search);
  return requestJson(withQuery(ORGANIZATIONS_URL, query), { failure: 'Failed to fetch organizations' });
}

export async function getActiveOrganization(): Promise<string | null> {
  const answer = await requestJson<{ organizationId?: string | null } | null>(`${ORGANIZATIONS_URL}/active`, {
    failure: 'Failed to fetch active organization',
  });
  return answer?.organizationId ?? null;
}

export function setActiveOrganization(organizationId: string | null): Promise<void> {
  return requestNothing(`${ORGANIZATIONS_URL}/active`, {
    method: 'PATCH',
    json: { organizationId },
    failure: { responseText: 'Failed to set active organization' },
  });
}

export function getOrganization(id: string): Promise<OrganizationRecord> {
  return requestJson(`${ORGANIZATIONS_URL}/${id}`, { failure: 'Failed to fetch organization' });
}

export function createOrganization(body: { name: string; metadata?: unknown }): Promise<OrganizationRecord> {
  return requestJson(ORGANIZATIONS_URL, { method: 'POST', json: body, failure: 'Failed to create organization' });
}

export function updateOrganization(id: string, body: Record<string, unknown>): Promise<OrganizationRecord> {
  return requestJson(`${ORGANIZATIONS_URL}/${id}`, {
    method: 'PATCH',
    json: body,
    failure: 'Failed to update organization',
  });
}

export function deleteOrganization(id: string): Promise<void> {
  return requestNothing(`${ORGANIZATIONS_URL}/${id}`, { method: 'DELETE', failure: 'Failed to delete organization' });
}

export function listMembers(id: string): Promise<unknown> {
  return requestJson(`${ORGANIZATIONS_URL}/${id}/members`, { failure: 'Failed to fetch organization members' });
}

export function addMember(id: string, body: { email: string; role: StoreRole }): Promise<OrganizationMember> {
  return requestJson(`${ORGANIZATIONS_URL}/${id}/members`, {
    method: 'POST',
    json: body,
    failure: { errorElse: 'Gagal menambah anggota toko' },
  });
}

export function updateMember(id: string, memberId: string, body: Record<string, unknown>): Promise<OrganizationMember> {
  return requestJson(`${ORGANIZATIONS_URL}/${id}/members/${memberId}`, {
    method: 'PATCH',
    json: body,
    failure: 'Failed to update organization member',
  });
}

export function removeMember(id: string, memberId: string): Promise<void> {
  return requestNothing(`${ORGANIZATIONS_URL}/${id}/members/${memberId}`, {
    method: 'DELETE',
    failure: 'Failed to remove organization member',
  });
}

export async function uploadOrganizationLogo(id: string, file: File): Promise<unknown> {
  const form = imageForm(file);
  return requestJson(`${ORGANIZATIONS_URL}/${id}/logo/upload-url`, {
    method: 'POST',
    form,
    failure: { responseText: 'Failed to upload logo' },
  });
}
