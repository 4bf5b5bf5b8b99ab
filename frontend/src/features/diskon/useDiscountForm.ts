// State of the discount dialog: its fields, refilled for each opening (the generation), the product
// chooser of a per-item discount, the edited discount's product looked up by id, and the save.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { createDiscount, updateDiscount } from '@/lib/api/discounts';
import { pageProducts } from '@/lib/api/products';
import type { Discount } from '@/lib/api/records';
import { useProductPage } from '@/lib/list/useProductPage';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { EMPTY_DISCOUNT_FORM, formFromDiscount, planDiscountSave, SAVE_FAILED_TEXT, type DiscountFormValues } from './discountForm';

export const DIALOG_PRODUCT_PAGE_SIZE = 12;

export interface ProductChoice {
  id: number;
  name: string;
}

export interface DiscountFormOptions {
  discount: Discount | null;
  isOpen: boolean;
  onClose: () => void;
  onSuccess: () => void;
}

// Until its record arrives, an edited discount's product is named by its id.
export const productPlaceholder = (id: number) => `Produk #${id}`;

export function useDiscountForm({ discount, isOpen, onClose, onSuccess }: DiscountFormOptions) {
  const { organizationChangeKey } = useOrganization();
  const generation = `${discount?.id ?? 'none'}|${isOpen}|${organizationChangeKey}`;
  const [filledFor, setFilledFor] = useState<string | null>(null);
  const [values, setValues] = useState<DiscountFormValues>(() => formFromDiscount(discount));
  const [chosenRecord, setChosenRecord] = useState<ProductChoice | null>(null);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const chosenId = useRef<number | null>(values.productId);
  chosenId.current = values.productId;
  const latest = useRef({ onClose, onSuccess });
  latest.current = { onClose, onSuccess };
  // A failed save of an earlier opening says nothing to the present one.
  const generationRef = useRef(generation);
  generationRef.current = generation;

  const products = useProductPage<ProductChoice>({
    enabled: isOpen && filledFor === generation && values.type === 'individual_item',
    limit: DIALOG_PRODUCT_PAGE_SIZE,
    view: 'selector',
  });
  const { setSearch: setProductSearch } = products;

  // A new opening, another discount or another store fills the fields afresh.
  useEffect(() => {
    const filled = formFromDiscount(discount);
    setValues(filled);
    chosenId.current = filled.productId;
    setChosenRecord(null);
    setProductSearch('');
    setFilledFor(generation);
  }, [generation, discount, setProductSearch]);

  // The edited discount's product by its id, so its name shows even when it is on no page of the chooser.
  const lookupId = isOpen && discount?.type === 'individual_item' ? (discount.product_id ?? null) : null;
  useEffect(() => {
    if (lookupId === null) return;
    const controller = new AbortController();
    pageProducts<ProductChoice>({ view: 'selector', product_id: lookupId, offset: 0, limit: 1, signal: controller.signal })
      .then((page) => {
        const row = Array.isArray(page.data) ? page.data[0] : undefined;
        if (controller.signal.aborted || !row || chosenId.current !== lookupId) return;
        setChosenRecord({ id: row.id, name: row.name });
      })
      .catch(() => undefined);
    return () => controller.abort();
  }, [lookupId, generation]);

  const setField = useCallback(<K extends keyof DiscountFormValues>(key: K, value: DiscountFormValues[K]) => {
    setValues((current) => ({ ...current, [key]: value }));
  }, []);

  const chooseProduct = useCallback(
    (id: number) => {
      const row = products.data.find((product) => product.id === id);
      if (row) setChosenRecord({ id: row.id, name: row.name });
      chosenId.current = id;
      setField('productId', id);
    },
    [products.data, setField],
  );

  // The page's products, with the chosen one on top when it is on another page.
  const productOptions = useMemo(() => {
    const rows = products.data.map((row) => ({ id: row.id, name: row.name }));
    const id = values.productId;
    if (id === null || rows.some((row) => row.id === id)) return rows;
    const chosen = chosenRecord?.id === id ? chosenRecord : { id, name: productPlaceholder(id) };
    return [chosen, ...rows];
  }, [products.data, values.productId, chosenRecord]);

  const reset = () => {
    setValues(EMPTY_DISCOUNT_FORM);
    chosenId.current = null;
    setChosenRecord(null);
    setProductSearch('');
  };

  const requestClose = () => {
    if (savingRef.current) return;
    if (!discount) reset();
    latest.current.onClose();
  };

  const save = async () => {
    if (savingRef.current) return;
    const plan = planDiscountSave(discount, values);
    if (plan.kind === 'refuse') {
      window.alert(plan.text);
      return;
    }
    const startedFor = generation;
    savingRef.current = true;
    setSaving(true);
    try {
      if (plan.kind === 'create') await createDiscount(plan.body);
      else await updateDiscount(plan.id, plan.changes);
      savingRef.current = false;
      setSaving(false);
      latest.current.onSuccess();
      latest.current.onClose();
      reset();
    } catch {
      if (startedFor === generationRef.current) window.alert(SAVE_FAILED_TEXT);
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };
  return {
    editing: discount !== null,
    values,
    setField,
    saving,
    products,
    productOptions,
    chooseProduct,
    save,
    requestClose,
  };
}

export type DiscountForm = ReturnType<typeof useDiscountForm>;
