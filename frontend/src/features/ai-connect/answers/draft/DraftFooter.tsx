// The end of a card: the consent box, the error and the save button, or the saved record once it exists.
import { Button } from '@heroui/react';
import type { DraftCard } from './useDraftCard';
import { BUSY_BUTTON, consentText, SAVE_BUTTON, savedText } from './draftTexts';

export function DraftFooter({ card, storeName }: { card: DraftCard; storeName: string }) {
  const { state } = card;
  if (state.savedId !== null) {
    return (
      <p role="status" className="text-sm font-semibold text-success">
        {savedText(storeName, state.savedId)}
      </p>
    );
  }
  return (
    <>
      <label className="flex items-start gap-2 text-sm">
        <input
          type="checkbox"
          className="mt-1"
          checked={state.consent}
          disabled={!card.mayConsent}
          onChange={(event) => card.setConsent(event.target.checked)}
        />
        <span>{consentText(storeName)}</span>
      </label>
      {state.error ? (
        <p role="alert" className="text-sm text-danger">
          {state.error}
        </p>
      ) : null}
      <Button type="submit" isDisabled={!card.mayCommit}>
        {state.busy ? BUSY_BUTTON : SAVE_BUTTON}
      </Button>
    </>
  );
}
