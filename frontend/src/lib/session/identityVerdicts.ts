// The API's last answer on each saved account's token, with its time: the identity check used while the
// API cannot be reached. It holds user ids and times only, never a token.
export const VERDICTS_ENTRY = 'lumaro.identity-verdicts.v1';

export interface IdentityVerdict {
  // True when the API accepted the token, false when it refused it (401).
  accepted: boolean;
  at: string;
}

function readAll(): Record<string, IdentityVerdict> {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(VERDICTS_ENTRY) ?? '{}');
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, IdentityVerdict>) : {};
  } catch {
    return {};
  }
}

export function lastVerdict(userId: string): IdentityVerdict | null {
  const verdict = readAll()[userId];
  return typeof verdict?.accepted === 'boolean' && typeof verdict.at === 'string' ? verdict : null;
}

export function recordVerdict(userId: string, accepted: boolean, now = new Date()): void {
  try {
    localStorage.setItem(VERDICTS_ENTRY, JSON.stringify({ ...readAll(), [userId]: { accepted, at: now.toISOString() } }));
  } catch {
    // Without storage the next check simply has no earlier verdict.
  }
}
