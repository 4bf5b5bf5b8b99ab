// The catalogue's body: the loading, failure and empty states, and the product cards.
import { Button, Spinner } from '@heroui/react';
import { memo, useState } from 'react';
import type { CatalogProductRow } from '@/lib/api/records';
import type { ProductCatalogPage } from '@/lib/list/useProductPage';
import { formatAmount, formatRupiah, productNameText } from '@/features/kasir/formatting';

export interface CatalogBodyProps {
  catalog: ProductCatalogPage<CatalogProductRow>;
  onPick: (product: CatalogProductRow) => void;
}

// Two answers bring new objects for the same products: a card renders again only when a field of its row
// (which it hands back when picked) or its handler changed.
function sameCard(
  before: { product: CatalogProductRow; onPick: (product: CatalogProductRow) => void },
  after: { product: CatalogProductRow; onPick: (product: CatalogProductRow) => void },
): boolean {
  if (before.onPick !== after.onPick) return false;
  const keys = Object.keys(after.product) as (keyof CatalogProductRow)[];
  return keys.length === Object.keys(before.product).length && keys.every((key) => before.product[key] === after.product[key]);
}

// Its name is what it shows: the product, its price and its stock. Memoised: the page renders again on every
// change of the cart or the checkout, which leaves the cards as they are.
const ProductCard = memo(function ProductCard({ product, onPick }: { product: CatalogProductRow; onPick: (product: CatalogProductRow) => void }) {
  const soldOut = product.stock <= 0;
  return (
    <Button
      variant="tertiary"
      isDisabled={soldOut}
      onPress={() => onPick(product)}
      className={`product-card h-auto min-h-0 w-full flex-col items-stretch justify-start gap-1 whitespace-normal rounded-xl border border-separator p-3 text-left ${soldOut ? 'opacity-50' : ''}`}
    >
      {product.photo_url ? (
        <img src={product.photo_url} alt="" className="aspect-square w-full rounded-lg object-cover" loading="lazy" />
      ) : null}
      <span className="line-clamp-2 font-medium" title={productNameText(product.name)}>
        {productNameText(product.name)}
      </span>
      <span className="text-sm whitespace-nowrap">{formatRupiah(product.price)}</span>
      <span className="text-xs text-muted">Stok: {formatAmount(product.stock)}</span>
    </Button>
  );
}, sameCard);

// The rows of the last answer shown as cards, kept while another state is shown.
function useKeptRows(rows: CatalogProductRow[], showing: boolean): CatalogProductRow[] {
  const [kept, setKept] = useState(rows);
  if (showing && kept !== rows) setKept(rows);
  return showing ? rows : kept;
}

// The cards stay mounted, hidden, while a search loads, and each place in the grid keeps its card: the next
// answer changes the cards in place instead of building a dozen buttons again, which cost most of the time
// from the answer to paint in WebKitGTK.
export function CatalogBody({ catalog, onPick }: CatalogBodyProps) {
  const state = catalog.loading ? 'loading' : catalog.error ? 'error' : catalog.data.length === 0 ? 'empty' : 'cards';
  const rows = useKeptRows(catalog.data, state === 'cards');
  return (
    <>
      {state === 'loading' ? (
        <div className="flex justify-center py-10" role="status">
          <Spinner aria-label="Memuat produk" />
        </div>
      ) : null}
      {state === 'error' ? (
        <div className="flex flex-col items-center gap-3 py-10 text-center">
          <p>Produk belum dapat dimuat. Silakan coba lagi.</p>
          <Button variant="secondary" onPress={catalog.refresh}>
            Coba lagi
          </Button>
        </div>
      ) : null}
      {state === 'empty' ? (
        <p className="py-10 text-center text-muted">{catalog.search.trim() ? 'Tidak ada produk yang ditemukan' : 'Belum ada produk'}</p>
      ) : null}
      <ul
        className={state === 'cards' ? 'grid grid-cols-2 gap-3 md:grid-cols-3' : 'hidden'}
        hidden={state !== 'cards'}
        aria-label="Daftar produk"
      >
        {rows.map((product, place) => (
          <li key={place}>
            <ProductCard product={product} onPick={onPick} />
          </li>
        ))}
      </ul>
    </>
  );
}

