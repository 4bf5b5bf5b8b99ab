// The fields of a product draft and of an expense draft.
import {
  DESCRIPTION_LIMIT,
  expenseCategories,
  expensePaymentMethods,
  MAX_DRAFT_AMOUNT,
  MAX_DRAFT_COUNT,
  NAME_LIMIT,
  type ExpenseDraftValues,
  type ProductDraftValues,
} from '../draftModel';
import { DraftFieldBlocks, type DraftFieldRow } from './DraftFieldBlock';
import { FIELD } from './draftTexts';

const PRODUCT_FIELDS: readonly DraftFieldRow<ProductDraftValues>[] = [
  { input: 'text', key: 'name', label: FIELD.productName, limit: NAME_LIMIT },
  { input: 'rupiah', key: 'price', label: FIELD.price, maxValue: MAX_DRAFT_AMOUNT },
  { input: 'rupiah', key: 'cogs', label: FIELD.cogs, maxValue: MAX_DRAFT_AMOUNT },
  { input: 'count', key: 'stock', label: FIELD.stock, maxValue: MAX_DRAFT_COUNT },
  { input: 'text', key: 'description', label: FIELD.productDescription, limit: DESCRIPTION_LIMIT, multiline: true, isRequired: false },
];

const EXPENSE_FIELDS: readonly DraftFieldRow<ExpenseDraftValues>[] = [
  { input: 'text', key: 'description', label: FIELD.expenseDescription, limit: DESCRIPTION_LIMIT, multiline: true },
  { input: 'rupiah', key: 'amount', label: FIELD.amount, maxValue: MAX_DRAFT_AMOUNT },
  { input: 'date', key: 'date', label: FIELD.expenseDate },
  { input: 'choice', key: 'category', label: FIELD.category, allowed: expenseCategories },
  { input: 'choice', key: 'payment_method', label: FIELD.paymentMethod, allowed: expensePaymentMethods },
];

interface FieldsProps<V> {
  values: V;
  isDisabled: boolean;
  change: (values: V) => void;
  settle: () => void;
}

export function ProductDraftFields(props: FieldsProps<ProductDraftValues>) {
  return <DraftFieldBlocks rows={PRODUCT_FIELDS} {...props} />;
}

export function ExpenseDraftFields(props: FieldsProps<ExpenseDraftValues>) {
  return <DraftFieldBlocks rows={EXPENSE_FIELDS} {...props} />;
}
