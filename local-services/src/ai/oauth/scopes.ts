// The scopes an AI app may ask for: reading the store always, changing it and queueing prints only with the write scope.
export const READ_SCOPE = 'lumaro:read';
export const WRITE_SCOPE = 'lumaro:write';
export const KNOWN_SCOPES = [READ_SCOPE, WRITE_SCOPE] as const;

// A request that names no scope gets reading only.
export const DEFAULT_SCOPES = [READ_SCOPE];

// The scope words a client asked for, or null when one of them is not ours: the consent page lists only
// the known ones, so an unknown word must never reach a ticket.
export function requestedScopes(words: readonly string[]): string[] | null {
  const asked = words.filter((word) => word !== '');
  if (asked.length === 0) return [...DEFAULT_SCOPES];
  if (!asked.every((word) => (KNOWN_SCOPES as readonly string[]).includes(word))) return null;
  const wanted = new Set(asked);
  // Writing implies reading: a write tool without the read tools would leave the app blind.
  if (wanted.has(WRITE_SCOPE)) wanted.add(READ_SCOPE);
  return KNOWN_SCOPES.filter((scope) => wanted.has(scope));
}

export const grantsWrite = (scopes: readonly string[]) => scopes.includes(WRITE_SCOPE);
