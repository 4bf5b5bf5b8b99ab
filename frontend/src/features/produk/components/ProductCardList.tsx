// The narrow layout: one card a product; a card opens the product for editing.
import { ListCard } from '@/components/list/ListCard';
import type { ProductRow } from '@/lib/api/records';
import { formatRupiah } from '@/lib/format/money';
import { stockStatus } from '../stockStatus';
import { ProductThumbnail } from './ProductThumbnail';

export const CARD_THUMBNAIL_PX = 48;

export function productCardLine(product: ProductRow): string {
  const line = `${product.stock} stok · ${formatRupiah(product.price)}`;
  return product.cogs === null || product.cogs === undefined ? line : `${line} · ${formatRupiah(product.cogs)} HPP`;
}

export function ProductCardList({ rows, onEdit }: { rows: readonly ProductRow[]; onEdit: (id: number) => void }) {
  return (
    <ul className="flex flex-col gap-2" aria-label="Daftar produk">
      {rows.map((product) => (
        <li key={product.id}>
          <ListCard label={`Edit ${product.name}`} onActivate={() => onEdit(product.id)}>
            <ProductThumbnail url={product.photo_url} size={CARD_THUMBNAIL_PX} />
            <div className="flex min-w-0 flex-1 flex-col gap-0.5">
              <div className="flex items-center justify-between gap-2">
                <span className="truncate font-medium">{product.name}</span>
                <span className="shrink-0 text-xs text-muted">{stockStatus(product.stock).label}</span>
              </div>
              <span className="truncate text-sm text-muted">{productCardLine(product)}</span>
            </div>
          </ListCard>
        </li>
      ))}
    </ul>
  );
}
