import type { AuthUser } from '@/lib/session/types';

function localPart(email: string | null | undefined): string {
  return (email ?? '').split('@')[0] ?? '';
}

export function profileInitials(user: Pick<AuthUser, 'name' | 'email'> | null | undefined): string {
  const words = (user?.name ?? '').trim().split(/\s+/).filter(Boolean);
  if (words.length > 0)
    return words
      .slice(0, 2)
      .map((word) => word[0]!.toUpperCase())
      .join('');
  const email = (user?.email ?? '').trim();
  if (email) return email[0]!.toUpperCase();
  return 'U';
}

export function profileName(user: Pick<AuthUser, 'name' | 'email'> | null | undefined): string {
  return user?.name?.trim() || localPart(user?.email) || 'User';
}

export function profileEmail(user: Pick<AuthUser, 'email'> | null | undefined): string {
  return user?.email || 'No email';
}
