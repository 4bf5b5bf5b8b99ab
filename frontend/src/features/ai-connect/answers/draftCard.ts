// The state of one draft's review card and the rules of its steps (edit, consent, preview, commit). The state is
// kept beside the draft object of the assistant message, not in the card, so a card that mounts again keeps its
// idempotency key, receipt, consent and saved id and can never create the record a second time.
import { isAiDraftComplete, normalizeAiDraft, type AiDraft } from './draftModel';
import { commitDraft, draftFailureText, previewDraft, type DraftReceipt } from './draftRequests';

export interface DraftCardState {
  // The edited copy as typed: texts keep their spaces until the field is left.
  draft: AiDraft;
  open: boolean;
  idempotencyKey: string;
  receipt: DraftReceipt | null;
  consent: boolean;
  busy: boolean;
  savedId: number | null;
  error: string;
}

export function initialCardState(draft: AiDraft, newKey: () => string = () => crypto.randomUUID()): DraftCardState {
  return {
    draft,
    open: draft.kind !== 'sale',
    idempotencyKey: newKey(),
    receipt: null,
    consent: false,
    busy: false,
    savedId: null,
    error: '',
  };
}

// The draft as it is checked, priced and saved: trimmed and within range.
export function checkedDraft(state: DraftCardState): AiDraft {
  return normalizeAiDraft(state.draft) ?? state.draft;
}

export const isLocked = (state: DraftCardState) => state.busy || state.savedId !== null;

export function canPreview(state: DraftCardState): boolean {
  return state.draft.kind === 'sale' && !isLocked(state) && isAiDraftComplete(checkedDraft(state));
}

export function canConsent(state: DraftCardState): boolean {
  return !isLocked(state) && (state.draft.kind !== 'sale' || state.receipt !== null);
}

// The one gate of a commit: every way of pressing save (a click, Enter in a field, a script) ends here.
export function canCommit(state: DraftCardState): boolean {
  return canConsent(state) && state.consent && isAiDraftComplete(checkedDraft(state));
}

// An edit of the draft: a change that would make it no draft at all is ignored; any other clears what was
// agreed to or priced for the draft before it.
export function editedState(state: DraftCardState, next: AiDraft): DraftCardState {
  if (isLocked(state) || normalizeAiDraft(next) === null) return state;
  return { ...state, draft: next, consent: false, receipt: null, error: '' };
}

// Leaving a field shows the draft as it will be sent; nothing agreed to changes, since the sent form is the same.
export function settledState(state: DraftCardState): DraftCardState {
  if (isLocked(state)) return state;
  const checked = checkedDraft(state);
  return JSON.stringify(checked) === JSON.stringify(state.draft) ? state : { ...state, draft: checked };
}

export interface CardEntry {
  state: DraftCardState;
  listeners: Set<() => void>;
}

// Page memory of the cards, one entry per draft object of a message; it goes when the message goes.
const entries = new WeakMap<AiDraft, CardEntry>();

export function cardEntry(draft: AiDraft): CardEntry {
  let entry = entries.get(draft);
  if (!entry) {
    entry = { state: initialCardState(draft), listeners: new Set() };
    entries.set(draft, entry);
  }
  return entry;
}

export function updateCard(entry: CardEntry, change: (state: DraftCardState) => DraftCardState): void {
  const next = change(entry.state);
  if (next === entry.state) return;
  entry.state = next;
  for (const listener of entry.listeners) listener();
}

// Runs a preview or commit when its gate allows it; the answer lands in the entry even if the card unmounted.
async function runRequest(entry: CardEntry, storeId: string, commit: boolean): Promise<void> {
  const start = entry.state;
  if (commit ? !canCommit(start) : !canPreview(start)) return;
  updateCard(entry, (state) => ({ ...state, busy: true, error: '' }));
  const request = { storeId, draft: checkedDraft(start), idempotencyKey: start.idempotencyKey, receipt: start.receipt };
  try {
    if (commit) {
      const id = await commitDraft(request);
      updateCard(entry, (state) => ({ ...state, savedId: id }));
    } else {
      const receipt = await previewDraft(request);
      updateCard(entry, (state) => ({ ...state, receipt, consent: false }));
    }
  } catch (failure) {
    updateCard(entry, (state) => ({ ...state, error: draftFailureText(failure) }));
  } finally {
    updateCard(entry, (state) => ({ ...state, busy: false }));
  }
}

export const previewCard = (entry: CardEntry, storeId: string) => runRequest(entry, storeId, false);
export const commitCard = (entry: CardEntry, storeId: string) => runRequest(entry, storeId, true);
