// The consent ticket: the authorize step's request, signed, carried by the browser to the consent page and
// back to /oauth/approve. Its first segment is readable by the page (exp, client_name, scope); the signature
// makes every field the service's own, so the page cannot widen the scope or change where the code goes.
import { createHmac, randomUUID, timingSafeEqual } from 'node:crypto';

// How long the user has to decide on the consent page.
export const TICKET_LIFETIME_MS = 10 * 60_000;

export interface ConsentRequest {
  client_id: string;
  client_name?: string;
  // Space-separated, known scopes only.
  scope: string;
  redirect_uri: string;
  code_challenge: string;
  state?: string;
  resource?: string;
}

export interface ConsentTicket extends ConsentRequest {
  // Once used, the same ticket is refused.
  jti: string;
  // Milliseconds since the epoch.
  exp: number;
}

const b64url = (data: Buffer | string) => Buffer.from(data).toString('base64url');

export class TicketSigner {
  private readonly key: Buffer;

  constructor(secret: string) {
    // Its own key, so a ticket's signature can never pass as another of the stand-in's signatures.
    this.key = createHmac('sha256', secret).update('lumaro consent ticket').digest();
  }

  issue(request: ConsentRequest, nowMs: number): string {
    const ticket: ConsentTicket = { ...request, jti: randomUUID(), exp: nowMs + TICKET_LIFETIME_MS };
    const body = b64url(JSON.stringify(ticket));
    return `${body}.${this.sign(body)}`;
  }

  // The ticket when its signature is ours, else null. Expiry and single use are the caller's to check.
  read(text: string): ConsentTicket | null {
    const parts = text.split('.');
    if (parts.length !== 2) return null;
    const [body, signature] = parts;
    const expected = Buffer.from(this.sign(body));
    const given = Buffer.from(signature);
    if (given.length !== expected.length || !timingSafeEqual(given, expected)) return null;
    try {
      const value = JSON.parse(Buffer.from(body, 'base64url').toString('utf8')) as ConsentTicket;
      return typeof value === 'object' && value !== null && typeof value.jti === 'string' && Number.isFinite(value.exp) ? value : null;
    } catch {
      return null;
    }
  }

  private sign(body: string): string {
    return createHmac('sha256', this.key).update(body).digest('base64url');
  }
}
