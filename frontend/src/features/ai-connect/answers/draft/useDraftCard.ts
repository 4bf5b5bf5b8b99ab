// A review card's view of its kept state and its steps, bound to the draft object of the message.
import { useCallback, useSyncExternalStore } from 'react';
import {
  canCommit,
  canConsent,
  canPreview,
  cardEntry,
  checkedDraft,
  commitCard,
  editedState,
  isLocked,
  previewCard,
  settledState,
  updateCard,
  type DraftCardState,
} from '../draftCard';
import { isAiDraftComplete, type AiDraft } from '../draftModel';

export interface DraftCard {
  state: DraftCardState;
  complete: boolean;
  locked: boolean;
  mayPreview: boolean;
  mayConsent: boolean;
  mayCommit: boolean;
  open: () => void;
  edit: (next: AiDraft) => void;
  settle: () => void;
  setConsent: (consent: boolean) => void;
  preview: () => void;
  commit: () => void;
}

export function useDraftCard(draft: AiDraft, storeId: string): DraftCard {
  const entry = cardEntry(draft);
  const subscribe = useCallback(
    (listener: () => void) => {
      entry.listeners.add(listener);
      return () => entry.listeners.delete(listener);
    },
    [entry],
  );
  const state = useSyncExternalStore(subscribe, () => entry.state);
  return {
    state,
    complete: isAiDraftComplete(checkedDraft(state)),
    locked: isLocked(state),
    mayPreview: canPreview(state),
    mayConsent: canConsent(state),
    mayCommit: canCommit(state),
    open: () => updateCard(entry, (s) => ({ ...s, open: true })),
    edit: (next) => updateCard(entry, (s) => editedState(s, next)),
    settle: () => updateCard(entry, settledState),
    setConsent: (consent) => updateCard(entry, (s) => (canConsent(s) ? { ...s, consent } : s)),
    preview: () => void previewCard(entry, storeId),
    commit: () => void commitCard(entry, storeId),
  };
}
