// The cashier screen: catalogue, cart, one discount, payment method, time of sale and checkout.
import { Button } from '@heroui/react';
import { useCallback, useEffect, useRef, useState } from 'react';
import type { CatalogProductRow, SalesPaymentMethod, Transaction } from '@/lib/api/records';
import { useProductPage } from '@/lib/list/useProductPage';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { cartSubtotal, lineQuantity } from './cartLines';
import { useCart } from './CartProvider';
import { CartPanel } from './components/CartPanel';
import { CartBar } from './components/CartBar';
import { CatalogPanel } from './components/CatalogPanel';
import { DiscountDialog } from './components/DiscountDialog';
import { ProductDialog } from './components/ProductDialog';
import { SuccessDialog } from './components/SuccessDialog';
import { discountAmount, discountLabel } from './discountRules';
import { MobileOverlay } from '@/components/MobileOverlay';
import { PageHeading } from '@/components/PageHeading';
import { useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { useCartResize } from './useCartResize';
import { useCheckout } from './useCheckout';
import { useDiscount } from './useDiscount';
import { useSalePrint } from './useSalePrint';
import { useScanEntry } from './useScanEntry';
import { OverlayHeader } from '@/components/OverlayHeader';
import { OfflineCashierNotice } from '@/features/offline';

export const WIDE_SCREEN_QUERY = '(min-width: 768px)';
const DEFAULT_PAGE_SIZE = 12;

export default function KasirPage() {
  const { cart, addToCart, setQuantity, removeFromCart, clearCart } = useCart();
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const [pageSize, setPageSize] = useState(DEFAULT_PAGE_SIZE);
  const catalog = useProductPage({ limit: pageSize });
  const discountControls = useDiscount();
  const { discount, resetDiscount } = discountControls;
  const [paymentMethod, setPaymentMethod] = useState<SalesPaymentMethod>('cash');
  const [saleTime, setSaleTime] = useState<Date | null>(null);
  const isWide = useMediaQuery(WIDE_SCREEN_QUERY);
  const [cartOpen, setCartOpen] = useState(false);
  const [chosenProduct, setChosenProduct] = useState<CatalogProductRow | null>(null);
  const [discountOpen, setDiscountOpen] = useState(false);
  const [recordedSale, setRecordedSale] = useState<Transaction | null>(null);
  const { width, rowRef, startDrag } = useCartResize();
  const searchRef = useRef<HTMLInputElement>(null);

  const storeKey = `${currentOrganization?.id ?? ''}:${organizationChangeKey}`;
  const pageStore = useRef(storeKey);
  const { printing, printError, printSent, setPrintError, print } = useSalePrint(
    currentOrganization ? { name: currentOrganization.name, metadata: currentOrganization.metadata } : null,
    storeKey,
  );

  const refreshCatalog = catalog.refresh;
  const resetSale = useCallback(() => {
    clearCart();
    resetDiscount();
    setSaleTime(null);
    setPaymentMethod('cash');
  }, [clearCart, resetDiscount]);

  const { checkout, processing, checkoutError, forgetAttempt } = useCheckout({
    storeKey,
    onCodeNeedsChecking: () => setDiscountOpen(true),
    onRecorded: (sale) => {
      // The success dialog gives focus back to what held it when it opened: the search, for the next sale.
      searchRef.current?.focus({ preventScroll: true });
      resetSale();
      setCartOpen(false);
      setPrintError('');
      setRecordedSale(sale);
      refreshCatalog();
    },
  });

  useEffect(() => {
    if (cart.length === 0) forgetAttempt();
  }, [cart.length, forgetAttempt]);

  // A store switch closes the success dialog; the page then belongs to the new store.
  useEffect(() => {
    if (pageStore.current === storeKey) return;
    pageStore.current = storeKey;
    setRecordedSale(null);
    setPrintError('');
  }, [storeKey, setPrintError]);

  const subtotal = cartSubtotal(cart);
  const amount = discountAmount(cart, discount);
  const total = Math.max(0, subtotal - amount);

  // The panels and dialogs are memoised: their handlers keep their identity while the catalogue changes.
  const addUnits = useCallback(
    (product: CatalogProductRow, units: number) => {
      const previous = lineQuantity(cart, product.id);
      const stock = cart.find((line) => line.product_id === product.id)?.product.stock ?? product.stock;
      addToCart(product);
      setQuantity(product.id, Math.min(stock, previous + units));
    },
    [cart, addToCart, setQuantity],
  );
  const addOne = useCallback((product: CatalogProductRow) => addUnits(product, 1), [addUnits]);
  const enterSearch = useScanEntry(catalog, addOne);
  const pickProduct = useCallback(
    (product: CatalogProductRow) => {
      if (product.stock <= 0) return;
      if (isWide) addUnits(product, 1);
      else setChosenProduct(product);
    },
    [isWide, addUnits],
  );

  const cancel = useCallback(() => {
    forgetAttempt();
    resetSale();
  }, [forgetAttempt, resetSale]);
  const openDiscount = useCallback(() => setDiscountOpen(true), []);
  const closeDiscount = useCallback(() => setDiscountOpen(false), []);
  const closeProduct = useCallback(() => setChosenProduct(null), []);
  const startCheckout = useCallback(
    () => void checkout({ cart, discount, paymentMethod, saleTime }),
    [checkout, cart, discount, paymentMethod, saleTime],
  );
  const printSale = useCallback(() => recordedSale && void print(recordedSale), [recordedSale, print]);
  const closeSale = useCallback(() => {
    setRecordedSale(null);
    setPrintError('');
  }, [setPrintError]);

  const catalogPanel = (wide: boolean) => (
    <CatalogPanel
      catalog={catalog}
      pageSize={pageSize}
      setPageSize={setPageSize}
      isWide={wide}
      onPick={pickProduct}
      onSearchEnter={enterSearch}
      searchRef={searchRef}
    />
  );
  const cartPanel = (titled: boolean) => (
    <CartPanel
      titled={titled}
      cart={cart}
      setQuantity={setQuantity}
      removeFromCart={removeFromCart}
      paymentMethod={paymentMethod}
      setPaymentMethod={setPaymentMethod}
      saleTime={saleTime}
      setSaleTime={setSaleTime}
      onOpenDiscount={openDiscount}
      subtotal={subtotal}
      discountAmount={amount}
      discountLabel={discountLabel(discount)}
      total={total}
      checkoutError={checkoutError}
      processing={processing}
      onCancel={cancel}
      onCheckout={startCheckout}
    />
  );

  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading title="Kasir" description="Sistem point of sale untuk transaksi penjualan" />
      <OfflineCashierNotice />
      {isWide ? (
        <div ref={rowRef} className="flex items-start gap-0">
          <div className="min-w-0 pr-4" style={{ width: `${100 - width}%` }}>
            {catalogPanel(true)}
          </div>
          <div className="relative rounded-xl border border-separator p-4" style={{ width: `${width}%` }}>
            <div
              role="separator"
              aria-orientation="vertical"
              aria-label="Drag to resize"
              title="Drag to resize"
              onPointerDown={startDrag}
              className="absolute inset-y-0 -left-1.5 w-3 cursor-col-resize"
            />
            {cartPanel(true)}
          </div>
        </div>
      ) : (
        <>
          {catalogPanel(false)}
          {cart.length > 0 ? <CartBar lines={cart.length} total={total} onOpen={() => setCartOpen(true)} /> : null}
          {cartOpen ? (
            <MobileOverlay label="Keranjang">
              <OverlayHeader title="Keranjang" closeLabel="Tutup keranjang" onClose={() => setCartOpen(false)} />
              <div className="flex-1 overflow-auto p-3">
                {cartPanel(false)}
                {cart.length === 0 ? (
                  <Button variant="secondary" fullWidth className="mt-3" onPress={() => setCartOpen(false)}>
                    Tambah produk
                  </Button>
                ) : null}
              </div>
            </MobileOverlay>
          ) : null}
        </>
      )}
      <ProductDialog product={chosenProduct} onClose={closeProduct} onAdd={addUnits} />
      <DiscountDialog {...discountControls} isOpen={discountOpen} onClose={closeDiscount} subtotal={subtotal} amount={amount} />
      <SuccessDialog
        sale={recordedSale}
        printing={printing}
        printError={printError}
        printSent={printSent}
        onPrint={printSale}
        onClose={closeSale}
      />
    </div>
  );
}
