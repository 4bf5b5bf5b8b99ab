// The product dialog's values and what a save sends: the product fields that changed since the last
// saved state, the photo when one waits, and a stock change only as an adjustment with its reason.
import type { Product, ProductInput } from '@/lib/api/records';

export const REQUIRED_FIELDS_TEXT = 'Harap isi semua field yang wajib';
export const REASON_TOO_SHORT_TEXT = 'Isi alasan penyesuaian stok minimal 5 karakter.';
export const SAVE_FAILED_TEXT = 'Gagal menyimpan produk';
export const MIN_REASON_LENGTH = 5;

export interface ProductFormValues {
  name: string;
  // Numbers are null while their field is empty.
  price: number | null;
  cogs: number | null;
  description: string;
  stock: number | null;
  reason: string;
  bundle_quantity: number | null;
  bundle_price: number | null;
}

export type ProductChanges = Partial<Pick<Product, 'name' | 'price' | 'cogs' | 'description' | 'bundle_quantity' | 'bundle_price'>>;

export type SaveStep =
  | { kind: 'create'; body: ProductInput }
  | { kind: 'update'; changes: ProductChanges }
  | { kind: 'photo'; file: File }
  | { kind: 'adjust'; stock: number; reason: string };

export type SavePlan = { kind: 'refuse'; text: string } | { kind: 'close' } | { kind: 'send'; steps: SaveStep[] };

export const EMPTY_FORM: ProductFormValues = {
  name: '',
  price: null,
  cogs: null,
  description: '',
  stock: null,
  reason: '',
  bundle_quantity: null,
  bundle_price: null,
};

export function formFromProduct(product: Product | null): ProductFormValues {
  if (!product) return EMPTY_FORM;
  return {
    name: product.name ?? '',
    price: product.price ?? null,
    cogs: product.cogs ?? null,
    description: product.description ?? '',
    stock: product.stock ?? null,
    reason: '',
    bundle_quantity: product.bundle_quantity ?? null,
    bundle_price: product.bundle_price ?? null,
  };
}

type CompleteValues = ProductFormValues & { [K in 'price' | 'cogs' | 'stock' | 'bundle_quantity' | 'bundle_price']: number };

function isComplete(values: ProductFormValues): values is CompleteValues {
  return (
    values.name.trim() !== '' &&
    [values.price, values.cogs, values.stock, values.bundle_quantity, values.bundle_price].every((value) => value !== null)
  );
}

// Whether the stock field holds another number than the saved product's: the reason field shows then.
export function stockDiffers(saved: Product | null, values: ProductFormValues): boolean {
  return saved !== null && values.stock !== null && values.stock !== saved.stock;
}

export function productChanges(saved: Product, values: CompleteValues): ProductChanges {
  const changes: ProductChanges = {};
  if (values.name !== saved.name) changes.name = values.name;
  if (values.price !== saved.price) changes.price = values.price;
  if (values.cogs !== saved.cogs) changes.cogs = values.cogs;
  if (values.description !== (saved.description ?? '')) changes.description = values.description;
  // The bundle is one offer: its two values travel together.
  if (values.bundle_quantity !== saved.bundle_quantity || values.bundle_price !== saved.bundle_price) {
    changes.bundle_quantity = values.bundle_quantity;
    changes.bundle_price = values.bundle_price;
  }
  return changes;
}

// `saved` is the product as the API last confirmed it: the edited product, or the one this dialog created
// in an earlier attempt (so a retry never creates it again). `photo` is a chosen photo not yet uploaded.
export function planSave(saved: Product | null, values: ProductFormValues, photo: File | null): SavePlan {
  if (!isComplete(values)) return { kind: 'refuse', text: REQUIRED_FIELDS_TEXT };
  if (!saved) {
    const body: ProductInput = {
      name: values.name,
      price: values.price,
      cogs: values.cogs,
      description: values.description,
      stock: values.stock,
      bundle_quantity: values.bundle_quantity,
      bundle_price: values.bundle_price,
    };
    return {
      kind: 'send',
      steps: photo
        ? [
            { kind: 'create', body },
            { kind: 'photo', file: photo },
          ]
        : [{ kind: 'create', body }],
    };
  }
  const stockChanged = values.stock !== saved.stock;
  const reason = values.reason.trim();
  if (stockChanged && reason.length < MIN_REASON_LENGTH) return { kind: 'refuse', text: REASON_TOO_SHORT_TEXT };
  const changes = productChanges(saved, values);
  const steps: SaveStep[] = [];
  if (Object.keys(changes).length > 0) steps.push({ kind: 'update', changes });
  if (photo) steps.push({ kind: 'photo', file: photo });
  if (stockChanged) steps.push({ kind: 'adjust', stock: values.stock, reason });
  return steps.length === 0 ? { kind: 'close' } : { kind: 'send', steps };
}
