import type { AuthSession, AuthUser } from '@/lib/session/types';

export interface PageSession {
  session: AuthSession;
  user: AuthUser;
}

export function sessionOf(answer: unknown): PageSession | null {
  const data = (answer as { data?: { session?: AuthSession | null; user?: AuthUser | null } | null } | null)?.data;
  if (!data?.session || !data?.user) return null;
  return { session: data.session, user: data.user };
}

export function errorMessage(error: unknown): string | null {
  if (error instanceof Error && error.message) return error.message;
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message ? message : null;
}
