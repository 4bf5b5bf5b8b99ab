// The consent page's state: the eligible stores (only the newest load writes), the chosen store, and the
// decision, sent once per press even when a second press comes before the next render.
import { useCallback, useEffect, useRef, useState } from 'react';
import { CONSENT_TEXTS, ConsentError, chosenConsentStore, fetchEligibleStores, sendConsentDecision, type EligibleStore } from './consentApi';
import { followConsentRedirect, safeConsentRedirect } from './consentRedirect';

export interface ConsentState {
  stores: EligibleStore[];
  loading: boolean;
  error: string | null;
  submitting: boolean;
  chosenStore: string | null;
  pickStore: (id: string) => void;
  reload: () => void;
  decide: (approved: boolean) => void;
}

const textOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function useConsent(ticket: string, userId: string | null, currentStoreId: string | null): ConsentState {
  const [stores, setStores] = useState<EligibleStore[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [submitting, setSubmitting] = useState(false);
  const [picked, setPicked] = useState<string | null>(null);
  const loadNumber = useRef(0);
  // Set synchronously on a press: React's disabled button only follows after a render.
  const inFlight = useRef(false);

  const reload = useCallback(() => {
    const number = ++loadNumber.current;
    setLoading(true);
    setError(null);
    setStores([]);
    fetchEligibleStores().then(
      (list) => {
        if (number === loadNumber.current) setStores(list);
      },
      (failure: unknown) => {
        if (number === loadNumber.current) setError(textOf(failure, CONSENT_TEXTS.storesNetwork));
      },
    ).finally(() => {
      if (number === loadNumber.current) setLoading(false);
    });
  }, []);

  useEffect(() => {
    reload();
  }, [reload, userId]);

  const chosenStore = chosenConsentStore(stores, picked, currentStoreId);

  const decide = useCallback(
    (approved: boolean) => {
      if (inFlight.current) return;
      inFlight.current = true;
      setSubmitting(true);
      setError(null);
      void (async () => {
        try {
          const redirect = await sendConsentDecision(ticket, approved, approved ? chosenStore : null);
          const target = safeConsentRedirect(redirect);
          if (!target) throw new ConsentError(CONSENT_TEXTS.approveFailed);
          try {
            await followConsentRedirect(target);
          } catch {
            throw new ConsentError(CONSENT_TEXTS.approveFailed);
          }
          // The page is leaving (or the browser has the address): the decision is made, the buttons stay off.
        } catch (failure) {
          setError(textOf(failure, CONSENT_TEXTS.approveFailed));
          setSubmitting(false);
          inFlight.current = false;
        }
      })();
    },
    [ticket, chosenStore],
  );

  return { stores, loading, error, submitting, chosenStore, pickStore: setPicked, reload, decide };
}
