// The discount dialog's values and what a save sends: the whole discount when creating, only the fields
// that differ from the listed discount when editing. Name and code count as empty when only blanks remain,
// and the code travels trimmed, since the cashier looks codes up trimmed.
import type { Discount, DiscountInput, DiscountType } from '@/lib/api/records';

export const REQUIRED_FIELDS_TEXT = 'Harap isi semua field yang wajib';
export const PRODUCT_REQUIRED_TEXT = 'Harap pilih produk untuk diskon individual';
export const SAVE_FAILED_TEXT = 'Gagal menyimpan diskon';
export const MIN_PERCENTAGE = 0;
export const MAX_PERCENTAGE = 100;

export interface DiscountFormValues {
  name: string;
  code: string;
  type: DiscountType;
  // null while the field is empty.
  percentage: number | null;
  productId: number | null;
}

export const EMPTY_DISCOUNT_FORM: DiscountFormValues = Object.freeze({
  name: '',
  code: '',
  type: 'individual_item',
  percentage: 0,
  productId: null,
}) as DiscountFormValues;

export function formFromDiscount(discount: Discount | null): DiscountFormValues {
  if (!discount) return EMPTY_DISCOUNT_FORM;
  return {
    name: discount.name ?? '',
    code: discount.code ?? '',
    type: discount.type,
    percentage: discount.percentage ?? null,
    productId: discount.product_id ?? null,
  };
}

export type DiscountSave =
  | { kind: 'refuse'; text: string }
  | { kind: 'create'; body: DiscountInput }
  | { kind: 'update'; id: number; changes: Partial<DiscountInput> };

export function planDiscountSave(discount: Discount | null, values: DiscountFormValues): DiscountSave {
  const code = values.code.trim();
  if (values.name.trim() === '' || code === '' || values.percentage === null) return { kind: 'refuse', text: REQUIRED_FIELDS_TEXT };
  if (values.type === 'individual_item' && values.productId === null) return { kind: 'refuse', text: PRODUCT_REQUIRED_TEXT };
  const { name, type, percentage, productId } = values;
  if (!discount) {
    const body: DiscountInput = { name, code, type, percentage };
    if (type === 'individual_item') body.product_id = productId;
    return { kind: 'create', body };
  }
  // A change to "for all items" leaves the stored product alone; the update may be empty.
  const changes: Partial<DiscountInput> = {};
  if (name !== discount.name) changes.name = name;
  if (code !== discount.code) changes.code = code;
  if (type !== discount.type) changes.type = type;
  if (percentage !== discount.percentage) changes.percentage = percentage;
  if (productId !== (discount.product_id ?? null)) changes.product_id = productId;
  return { kind: 'update', id: discount.id, changes };
}
