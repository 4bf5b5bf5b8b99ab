// Under a list: the page-size choice, the page buttons and the "<first> - <last> data dari <total>" line.
import { Label, ListBox, Select } from '@heroui/react';
import { LIST_PAGE_SIZES, pageRange } from '@/lib/list/pageSizes';
import { PageButtons } from './PageButtons';

export interface ListPagerProps {
  currentPage: number;
  totalPages: number;
  total: number;
  pageSize: number;
  onPageSizeChange: (size: number) => void;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
  // What the rows are, for the range line ("produk", "transaksi", ...).
  noun: string;
  pageSizes?: readonly number[];
}

export function ListPager({
  currentPage,
  totalPages,
  total,
  pageSize,
  onPageSizeChange,
  setCurrentPage,
  noun,
  pageSizes = LIST_PAGE_SIZES,
}: ListPagerProps) {
  const { first, last } = pageRange(currentPage, pageSize, total);
  return (
    <div className="flex flex-wrap items-center justify-between gap-3">
      <Select className="flex items-center gap-2" value={pageSize} onChange={(key) => onPageSizeChange(Number(key))}>
        <Label className="whitespace-nowrap text-sm">Data per halaman:</Label>
        <Select.Trigger className="w-20">
          <Select.Value />
          <Select.Indicator />
        </Select.Trigger>
        <Select.Popover>
          <ListBox>
            {pageSizes.map((size) => (
              <ListBox.Item key={size} id={size} textValue={String(size)}>
                {size}
              </ListBox.Item>
            ))}
          </ListBox>
        </Select.Popover>
      </Select>
      <PageButtons currentPage={currentPage} totalPages={totalPages} setCurrentPage={setCurrentPage} />
      {totalPages >= 1 ? <span className="text-sm text-muted">{`${first} - ${last} data dari ${total} ${noun}`}</span> : null}
    </div>
  );
}
