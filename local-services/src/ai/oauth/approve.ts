// The consent decision: the signed ticket checked (ours, not expired, not used before), the store one the user
// administers, the scope the ticket's own; the answer is where the browser goes next, with a code or a refusal.
import { z } from 'zod';
import type { AiConnectGrants } from './grants.js';
import type { TicketSigner } from './ticket.js';

export const APPROVE_TEXTS = {
  invalidBody: 'Keputusan izin tidak valid.',
  invalidTicket: 'Permintaan izin tidak valid. Ulangi koneksi dari aplikasi AI.',
  expired: 'Permintaan izin sudah kedaluwarsa. Ulangi koneksi dari aplikasi AI.',
  used: 'Permintaan izin ini sudah diproses. Ulangi koneksi dari aplikasi AI.',
  notAdmin: 'Anda bukan admin toko yang dipilih.',
  scopeChanged: 'Akses yang diminta tidak sesuai dengan permintaan aplikasi AI.',
  unknownClient: 'Aplikasi AI ini tidak lagi terdaftar. Ulangi koneksi dari aplikasi AI.',
} as const;

export const approveBody = z.object({
  ticket: z.string().min(1),
  approved: z.boolean(),
  organization_id: z.string().min(1).optional(),
  // A page may echo the scope; the granted scope is the ticket's all the same.
  scope: z.string().optional(),
});

export type ApproveOutcome = { status: 200; redirect: string } | { status: 400 | 403 | 409; error: string };

export interface ApproveDeps {
  grants: AiConnectGrants;
  tickets: TicketSigner;
  isStoreAdmin: (storeId: string, userId: string) => boolean;
}

function withParams(base: string, params: Record<string, string | undefined>): string {
  const url = new URL(base);
  for (const [name, value] of Object.entries(params)) if (value !== undefined) url.searchParams.set(name, value);
  return url.href;
}

export function approveConsent(deps: ApproveDeps, userId: string, rawBody: unknown): ApproveOutcome {
  const body = approveBody.safeParse(rawBody);
  if (!body.success) return { status: 400, error: APPROVE_TEXTS.invalidBody };
  const { ticket: text, approved, organization_id: storeId, scope } = body.data;
  const ticket = deps.tickets.read(text);
  if (!ticket) return { status: 400, error: APPROVE_TEXTS.invalidTicket };
  if (ticket.exp <= deps.grants.nowMs()) return { status: 400, error: APPROVE_TEXTS.expired };
  if (deps.grants.ticketUsed(ticket.jti)) return { status: 409, error: APPROVE_TEXTS.used };
  if (!deps.grants.client(ticket.client_id)) return { status: 400, error: APPROVE_TEXTS.unknownClient };

  if (!approved) {
    deps.grants.useTicket(ticket.jti);
    return {
      status: 200,
      redirect: withParams(ticket.redirect_uri, { error: 'access_denied', error_description: 'The user refused access', state: ticket.state }),
    };
  }
  if (scope !== undefined && scope !== ticket.scope) return { status: 400, error: APPROVE_TEXTS.scopeChanged };
  // A refused store leaves the ticket usable, so the user can choose another one.
  if (!storeId || !deps.isStoreAdmin(storeId, userId)) return { status: 403, error: APPROVE_TEXTS.notAdmin };
  if (!deps.grants.useTicket(ticket.jti)) return { status: 409, error: APPROVE_TEXTS.used };
  const code = deps.grants.issueCode({
    clientId: ticket.client_id,
    redirectUri: ticket.redirect_uri,
    codeChallenge: ticket.code_challenge,
    userId,
    organizationId: storeId,
    scopes: ticket.scope.split(' ').filter(Boolean),
    ...(ticket.resource ? { resource: ticket.resource } : {}),
  });
  return { status: 200, redirect: withParams(ticket.redirect_uri, { code, state: ticket.state }) };
}
