// Under the cards: "<first>–<last> data dari <total> diskon" and, for more than one page, the page buttons.
import { PageButtons } from '@/components/list/PageButtons';
import { pageRange } from '@/lib/list/pageSizes';
import { DISCOUNT_PAGE_SIZE, type DiscountList } from '../useDiscountList';

export function discountRangeText(currentPage: number, total: number): string {
  const { first, last } = pageRange(currentPage, DISCOUNT_PAGE_SIZE, total);
  return `${first}–${last} data dari ${total} diskon`;
}

export function DiscountPager({ list }: { list: DiscountList }) {
  if (list.total <= 0) return null;
  return (
    <div className="flex flex-wrap items-center justify-between gap-3">
      <span className="text-sm text-muted">{discountRangeText(list.currentPage, list.total)}</span>
      <PageButtons
        currentPage={list.currentPage}
        totalPages={list.totalPages}
        setCurrentPage={list.setCurrentPage}
        isDisabled={list.loading}
      />
    </div>
  );
}
