// Store and member records as the API gives them, in the form the application publishes.
import type { OrganizationMember, OrganizationRecord } from '@/lib/api/organizations';

export interface Organization extends OrganizationRecord {
  members?: OrganizationMember[];
}

function readMetadata(metadata: unknown): unknown {
  if (metadata === null || metadata === undefined || metadata === '') return null;
  if (typeof metadata !== 'string') return metadata;
  try {
    return JSON.parse(metadata);
  } catch {
    return null;
  }
}

export function normalizeOrganization(entry: OrganizationRecord): Organization {
  return { ...entry, metadata: readMetadata(entry.metadata) };
}

export function normalizeMember(entry: OrganizationMember): OrganizationMember {
  const user = entry.user ?? ({} as OrganizationMember['user']);
  return { ...entry, user: { ...user, image: user.image ?? null } };
}
