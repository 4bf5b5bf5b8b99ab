// The consent page of an outside AI app's OAuth request: which app asks, what it may do, which store, allow or refuse.
import { useSearchParams } from 'react-router';
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { decodeConsentTicket, isTicketExpired, ticketGrantsWrite, type ConsentTicket } from './mcp/consent/consentTicket';
import { AccessList, CONSENT_VIEW_TEXTS, ConsentCard, ExpiredRequest, StoreChoice, consentTitle, signedInAs } from './mcp/consent/ConsentParts';
import { useConsent } from './mcp/consent/useConsent';

const buttonClass = 'rounded-lg px-4 py-2 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50';

function ConsentRequest({ ticketText, ticket }: { ticketText: string; ticket: ConsentTicket }) {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  const consent = useConsent(ticketText, user?.id ?? null, currentOrganization?.id ?? null);
  const noStores = !consent.loading && !consent.error && consent.stores.length === 0;
  return (
    <ConsentCard>
      <h1 className="text-xl font-bold text-foreground">{consentTitle(ticket.client_name)}</h1>
      <p className="text-sm text-muted">{signedInAs(user?.email ?? '')}</p>
      {consent.loading && <p role="status">{CONSENT_VIEW_TEXTS.loadingStores}</p>}
      {noStores && <p role="status">{CONSENT_VIEW_TEXTS.noStores}</p>}
      <StoreChoice
        stores={consent.stores}
        value={consent.chosenStore}
        disabled={consent.loading || consent.stores.length === 0 || consent.submitting}
        onPick={consent.pickStore}
      />
      <AccessList write={ticketGrantsWrite(ticket)} />
      {consent.error && (
        <div role="alert" className="flex flex-wrap items-center gap-3 rounded-lg bg-danger-soft p-3 text-sm text-danger">
          <span>{consent.error}</span>
          <button type="button" className={`${buttonClass} border border-border`} disabled={consent.loading || consent.submitting} onClick={consent.reload}>
            {CONSENT_VIEW_TEXTS.retry}
          </button>
        </div>
      )}
      <div className="flex justify-end gap-3">
        <button type="button" className={`${buttonClass} border border-border`} disabled={consent.submitting || !user} onClick={() => consent.decide(false)}>
          {CONSENT_VIEW_TEXTS.refuse}
        </button>
        <button
          type="button"
          className={`${buttonClass} bg-accent text-accent-foreground`}
          disabled={consent.submitting || consent.loading || !consent.chosenStore}
          onClick={() => consent.decide(true)}
        >
          {CONSENT_VIEW_TEXTS.allow}
        </button>
      </div>
    </ConsentCard>
  );
}

export default function AiConnectAuthorizePage() {
  const [params] = useSearchParams();
  const ticketText = params.get('ticket') ?? '';
  const ticket = decodeConsentTicket(ticketText);
  if (!ticket || isTicketExpired(ticket, Date.now())) return <ExpiredRequest />;
  return <ConsentRequest ticketText={ticketText} ticket={ticket} />;
}
