// What the consent page reads of the service's ticket: only its first segment, to show the request. The
// service verifies the whole ticket when the decision comes back.
export interface ConsentTicket {
  exp: number;
  client_name?: string;
  scope?: string;
}

export const WRITE_SCOPE = 'lumaro:write';

export function decodeConsentTicket(ticket: string | null | undefined): ConsentTicket | null {
  if (!ticket) return null;
  const segment = ticket.split('.')[0].replace(/-/g, '+').replace(/_/g, '/');
  try {
    const padded = segment + '='.repeat((4 - (segment.length % 4)) % 4);
    const bytes = Uint8Array.from(atob(padded), (char) => char.charCodeAt(0));
    const value: unknown = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
    const { exp, client_name, scope } = value as Record<string, unknown>;
    if (typeof exp !== 'number' || !Number.isFinite(exp)) return null;
    if (client_name !== undefined && typeof client_name !== 'string') return null;
    if (scope !== undefined && typeof scope !== 'string') return null;
    return { exp, ...(client_name !== undefined ? { client_name } : {}), ...(scope !== undefined ? { scope } : {}) };
  } catch {
    return null;
  }
}

// The expiry is in milliseconds: one given in seconds lies in 1970 and counts as expired.
export const isTicketExpired = (ticket: ConsentTicket | null, now: number) => !ticket || !ticket.exp || ticket.exp < now;

// Whole scope words only: "lumaro:writer" grants nothing.
export const ticketGrantsWrite = (ticket: ConsentTicket) => (ticket.scope ?? '').split(' ').includes(WRITE_SCOPE);
