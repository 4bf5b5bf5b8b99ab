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
import { DraftChoiceField, DraftDateField, DraftNumberField, DraftTextField } from './DraftInputs';
import { FIELD } from './draftTexts';

interface FieldsProps<V> {
  values: V;
  isDisabled: boolean;
  change: (values: V) => void;
  settle: () => void;
}

export function ProductDraftFields({ values, isDisabled, change, settle }: FieldsProps<ProductDraftValues>) {
  const set = <K extends keyof ProductDraftValues>(key: K, value: ProductDraftValues[K]) => change({ ...values, [key]: value });
  return (
    <>
      <DraftTextField
        label={FIELD.productName}
        value={values.name}
        limit={NAME_LIMIT}
        isDisabled={isDisabled}
        onChange={(name) => set('name', name)}
        onBlur={settle}
      />
      <DraftNumberField
        label={FIELD.price}
        kind="rupiah"
        value={values.price}
        maxValue={MAX_DRAFT_AMOUNT}
        isDisabled={isDisabled}
        onChange={(price) => set('price', price)}
      />
      <DraftNumberField
        label={FIELD.cogs}
        kind="rupiah"
        value={values.cogs}
        maxValue={MAX_DRAFT_AMOUNT}
        isDisabled={isDisabled}
        onChange={(cogs) => set('cogs', cogs)}
      />
      <DraftNumberField
        label={FIELD.stock}
        kind="count"
        value={values.stock}
        maxValue={MAX_DRAFT_COUNT}
        isDisabled={isDisabled}
        onChange={(stock) => set('stock', stock)}
      />
      <DraftTextField
        label={FIELD.productDescription}
        value={values.description}
        limit={DESCRIPTION_LIMIT}
        multiline
        isRequired={false}
        isDisabled={isDisabled}
        onChange={(description) => set('description', description)}
        onBlur={settle}
      />
    </>
  );
}

export function ExpenseDraftFields({ values, isDisabled, change, settle }: FieldsProps<ExpenseDraftValues>) {
  const set = <K extends keyof ExpenseDraftValues>(key: K, value: ExpenseDraftValues[K]) => change({ ...values, [key]: value });
  return (
    <>
      <DraftTextField
        label={FIELD.expenseDescription}
        value={values.description}
        limit={DESCRIPTION_LIMIT}
        multiline
        isDisabled={isDisabled}
        onChange={(description) => set('description', description)}
        onBlur={settle}
      />
      <DraftNumberField
        label={FIELD.amount}
        kind="rupiah"
        value={values.amount}
        maxValue={MAX_DRAFT_AMOUNT}
        isDisabled={isDisabled}
        onChange={(amount) => set('amount', amount)}
      />
      <DraftDateField label={FIELD.expenseDate} value={values.date} isDisabled={isDisabled} onChange={(date) => set('date', date)} />
      <DraftChoiceField
        label={FIELD.category}
        value={values.category}
        allowed={expenseCategories}
        isDisabled={isDisabled}
        onChange={(category) => set('category', category)}
      />
      <DraftChoiceField
        label={FIELD.paymentMethod}
        value={values.payment_method}
        allowed={expensePaymentMethods}
        isDisabled={isDisabled}
        onChange={(method) => set('payment_method', method)}
      />
    </>
  );
}
