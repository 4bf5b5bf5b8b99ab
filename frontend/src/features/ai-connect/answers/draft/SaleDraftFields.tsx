// The fields of a sale draft: date, payment and discount, the catalog search, its lines and the pricing.
import { Button } from '@heroui/react';
import { ProductPager, ProductSearchField } from '@/components/ProductSearchControls';
import type { SelectorProductRow } from '@/lib/api/records';
import { useProductPage } from '@/lib/list/useProductPage';
import { MAX_DRAFT_AMOUNT, MAX_DRAFT_COUNT, salePaymentMethods, type SaleDraftItemValues, type SaleDraftValues } from '../draftModel';
import type { DraftCard } from './useDraftCard';
import { DraftFieldBlocks, type DraftFieldRow } from './DraftFieldBlock';
import { DraftNumberField } from './DraftInputs';
import { DraftReceiptView } from './DraftReceiptView';
import { CATALOG_FAILED_TEXT, FIELD, PREVIEW_BUTTON, saleNote } from './draftTexts';
import { SaleDraftItem } from './SaleDraftItem';

export const SALE_CATALOG_PAGE = 10;

const SALE_FIELDS: readonly DraftFieldRow<SaleDraftValues>[] = [
  { input: 'date', key: 'date', label: FIELD.saleDate },
  { input: 'choice', key: 'payment_method', label: FIELD.paymentMethod, allowed: salePaymentMethods },
  { input: 'rupiah', key: 'discount_amount', label: FIELD.discount, maxValue: MAX_DRAFT_AMOUNT },
];

export function SaleDraftFields({ card, values }: { card: DraftCard; values: SaleDraftValues }) {
  const { locked } = card;
  const catalog = useProductPage<SelectorProductRow>({ enabled: card.state.open && !locked, limit: SALE_CATALOG_PAGE, view: 'selector' });
  const change = (next: SaleDraftValues) => card.edit({ kind: 'sale', values: next });
  const set = <K extends keyof SaleDraftValues>(key: K, value: SaleDraftValues[K]) => change({ ...values, [key]: value });
  const setLine = (index: number, line: SaleDraftItemValues) =>
    set(
      'items',
      values.items.map((l, i) => (i === index ? line : l)),
    );
  return (
    <>
      <DraftFieldBlocks rows={SALE_FIELDS} values={values} isDisabled={locked} change={change} settle={card.settle} />
      <p className="text-sm text-muted">{saleNote(values.source_total)}</p>
      <ProductSearchField search={catalog.search} setSearch={catalog.setSearch} />
      {catalog.error ? (
        <p role="alert" className="text-sm text-danger">
          {CATALOG_FAILED_TEXT}
        </p>
      ) : null}
      <ProductPager
        currentPage={catalog.currentPage}
        totalPages={catalog.totalPages}
        total={catalog.total}
        loading={catalog.loading}
        setCurrentPage={catalog.setCurrentPage}
      />
      <ol className="flex flex-col gap-3">
        {values.items.map((line, index) => (
          <li key={index} className="flex flex-col gap-2 rounded-xl border border-border p-3">
            <SaleDraftItem
              line={line}
              catalog={catalog.data}
              catalogLoading={catalog.loading}
              isDisabled={locked}
              change={(next) => setLine(index, next)}
            />
            <DraftNumberField
              label={FIELD.quantity(index + 1)}
              kind="count"
              minValue={1}
              value={line.quantity}
              maxValue={MAX_DRAFT_COUNT}
              isDisabled={locked}
              onChange={(quantity) => setLine(index, { ...line, quantity })}
            />
          </li>
        ))}
      </ol>
      <Button variant="secondary" isDisabled={!card.mayPreview} onPress={card.preview}>
        {PREVIEW_BUTTON}
      </Button>
      {card.state.receipt ? <DraftReceiptView receipt={card.state.receipt} sourceTotal={values.source_total} /> : null}
    </>
  );
}
