// One record draft of an assistant answer as a review card: closed (sale drafts), open and editable, priced, saved.
import { Button } from '@heroui/react';
import { useId, type FormEvent } from 'react';
import { AnswerBoundary } from './AnswerBoundary';
import type { AiDraft } from './draftModel';
import { DraftFooter } from './draft/DraftFooter';
import { CARD_LEAD, cardHeading, closedSaleHeading, closedSaleLine, OPEN_SALE_BUTTON } from './draft/draftTexts';
import { ExpenseDraftFields, ProductDraftFields } from './draft/RecordDraftFields';
import { SaleDraftFields } from './draft/SaleDraftFields';
import { useDraftCard } from './draft/useDraftCard';

export interface AiDraftReviewProps {
  draft: AiDraft;
  storeId: string;
  storeName: string;
}

const SECTION = 'flex flex-col gap-3 rounded-2xl border border-border bg-surface p-4';

function DraftReviewCard({ draft, storeId, storeName }: AiDraftReviewProps) {
  const card = useDraftCard(draft, storeId);
  const headingId = useId();
  const { state } = card;
  const edited = state.draft;
  if (!state.open && edited.kind === 'sale') {
    return (
      <section className={SECTION} aria-labelledby={headingId}>
        <h3 id={headingId} className="font-semibold">{closedSaleHeading(storeName)}</h3>
        <p className="text-sm">{closedSaleLine(edited.values.items.length, edited.values.date)}</p>
        <Button variant="secondary" onPress={card.open}>
          {OPEN_SALE_BUTTON}
        </Button>
      </section>
    );
  }
  // Enter in a field submits the form; the commit itself checks the consent and the rest.
  const submit = (event: FormEvent) => {
    event.preventDefault();
    card.commit();
  };
  return (
    <section className={SECTION} aria-label={`Draf ${edited.kind}`}>
      <h3 className="font-semibold">{cardHeading(edited.kind, storeName)}</h3>
      <p className="text-sm text-muted">{CARD_LEAD}</p>
      <form className="flex flex-col gap-3" onSubmit={submit} noValidate>
        {edited.kind === 'product' ? (
          <ProductDraftFields
            values={edited.values}
            isDisabled={card.locked}
            change={(values) => card.edit({ kind: 'product', values })}
            settle={card.settle}
          />
        ) : null}
        {edited.kind === 'expense' ? (
          <ExpenseDraftFields
            values={edited.values}
            isDisabled={card.locked}
            change={(values) => card.edit({ kind: 'expense', values })}
            settle={card.settle}
          />
        ) : null}
        {edited.kind === 'sale' ? <SaleDraftFields card={card} values={edited.values} /> : null}
        <DraftFooter card={card} storeName={storeName} />
      </form>
    </section>
  );
}

export default function AiDraftReview(props: AiDraftReviewProps) {
  return (
    <AnswerBoundary>
      <DraftReviewCard {...props} />
    </AnswerBoundary>
  );
}
