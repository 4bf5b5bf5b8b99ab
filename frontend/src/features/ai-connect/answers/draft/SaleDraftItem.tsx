// One line of a sale draft: what the source said, the store product it is matched to, and its SKU.
import { Label, ListBox, Select } from '@heroui/react';
import { useEffect, useState } from 'react';
import { getProduct } from '@/lib/api/products';
import type { Product, SelectorProductRow } from '@/lib/api/records';
import type { SaleDraftItemValues } from '../draftModel';
import {
  catalogLine,
  chosenProductPlaceholder,
  NO_PRODUCT_PLACEHOLDER,
  PICK_VARIATION,
  PRODUCT_CHOICE,
  sourceLine,
  stockDetail,
  VARIATION_CHOICE,
  VARIATION_PLACEHOLDER,
  variationText,
} from './draftTexts';

export interface SaleDraftItemProps {
  line: SaleDraftItemValues;
  catalog: SelectorProductRow[];
  catalogLoading: boolean;
  isDisabled: boolean;
  change: (line: SaleDraftItemValues) => void;
}

// The catalog product of the line's id; an earlier fetch is dropped when the id changes.
function useCatalogProduct(productId: number | null): Product | null {
  const [found, setFound] = useState<{ id: number; product: Product } | null>(null);
  useEffect(() => {
    if (productId === null) return;
    const controller = new AbortController();
    getProduct(productId, controller.signal).then(
      (product) => {
        if (!controller.signal.aborted) setFound({ id: productId, product });
      },
      () => undefined,
    );
    return () => controller.abort();
  }, [productId]);
  return found && found.id === productId ? found.product : null;
}

export function SaleDraftItem({ line, catalog, catalogLoading, isDisabled, change }: SaleDraftItemProps) {
  const product = useCatalogProduct(line.product_id);
  const onPage = line.product_id !== null && catalog.some((row) => row.id === line.product_id);
  const placeholder = line.product_id === null ? NO_PRODUCT_PLACEHOLDER : chosenProductPlaceholder(product?.name ?? null, line.product_id);
  const variations = product?.variations ?? [];
  return (
    <div className="flex flex-col gap-2">
      <p className="text-sm text-muted">{sourceLine(line.name, line.product_id)}</p>
      <Select
        fullWidth
        placeholder={placeholder}
        value={onPage ? line.product_id : null}
        isRequired
        isDisabled={isDisabled || catalogLoading}
        validationBehavior="aria"
        onChange={(key) => {
          const chosen = catalog.find((row) => row.id === Number(key));
          if (chosen) change({ ...line, product_id: chosen.id, product_variation_id: null, name: chosen.name });
        }}
      >
        <Label>{PRODUCT_CHOICE}</Label>
        <Select.Trigger>
          <Select.Value />
          <Select.Indicator />
        </Select.Trigger>
        <Select.Popover>
          <ListBox>
            {catalog.map((row) => (
              <ListBox.Item key={row.id} id={row.id} textValue={row.name}>
                {row.name}
              </ListBox.Item>
            ))}
          </ListBox>
        </Select.Popover>
      </Select>
      {product ? (
        <p className="text-sm">
          {catalogLine(product.name, variations.length ? PICK_VARIATION : stockDetail(product.price, product.stock))}
        </p>
      ) : null}
      {product && variations.length ? (
        <Select
          fullWidth
          placeholder={VARIATION_PLACEHOLDER}
          value={variations.some((v) => v.id === line.product_variation_id) ? line.product_variation_id : null}
          isRequired
          isDisabled={isDisabled}
          validationBehavior="aria"
          onChange={(key) => (key === null ? undefined : change({ ...line, product_variation_id: Number(key) }))}
        >
          <Label>{VARIATION_CHOICE}</Label>
          <Select.Trigger>
            <Select.Value />
            <Select.Indicator />
          </Select.Trigger>
          <Select.Popover>
            <ListBox>
              {variations.map((v) => {
                const text = variationText(v.name, v.id, v.price, v.stock);
                return (
                  <ListBox.Item key={v.id} id={v.id} textValue={text}>
                    {text}
                  </ListBox.Item>
                );
              })}
            </ListBox>
          </Select.Popover>
        </Select>
      ) : null}
    </div>
  );
}
