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

// Failures the browser engine words itself: a request that could not be made, an abort or time-out, an
// answer that is not JSON. Their texts are English and differ per engine ("Failed to fetch", "Load failed").
export function isEngineFailure(error: unknown): boolean {
  if (error instanceof TypeError || error instanceof SyntaxError) return true;
  return typeof DOMException !== 'undefined' && error instanceof DOMException;
}

// The text a failed step shows: the failure's own message, except an engine's, else the step's text.
export function failureText(error: unknown, fallback: string): string {
  if (isEngineFailure(error)) return fallback;
  return errorMessage(error) ?? fallback;
}

export function errorMessage(error: unknown): string | null {
  if (error instanceof Error && error.message) return error.message;
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message ? message : null;
}
