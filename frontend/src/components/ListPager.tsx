// Under a list: the page-size choice, the page buttons and "<first> - <last> data dari <total> <noun>".
import { Button, Label, ListBox, Select } from '@heroui/react';
import { pageWindow } from '@/lib/list/pageWindow';

export interface ListPagerProps {
  pageSize: number;
  pageSizes: readonly number[];
  setPageSize: (size: number) => void;
  currentPage: number;
  totalPages: number;
  total: number;
  noun: string;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
}

export function pageRangeText(currentPage: number, pageSize: number, total: number, noun: string): string {
  const first = (currentPage - 1) * pageSize + 1;
  const last = Math.min(currentPage * pageSize, total);
  return `${first} - ${last} data dari ${total} ${noun}`;
}

export function ListPager({ pageSize, pageSizes, setPageSize, currentPage, totalPages, total, noun, setCurrentPage }: ListPagerProps) {
  return (
    <div className="flex flex-wrap items-center justify-between gap-3">
      <Select
        className="flex items-center gap-2"
        value={pageSize}
        onChange={(key) => setPageSize(Number(key))}
        aria-label="Data per halaman"
      >
        <Label>Data per halaman:</Label>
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
      {totalPages > 1 ? (
        <nav className="flex flex-wrap items-center gap-1" aria-label="Halaman">
          <Button size="sm" variant="secondary" isDisabled={currentPage <= 1} onPress={() => setCurrentPage((page) => page - 1)}>
            Halaman sebelumnya
          </Button>
          {pageWindow(currentPage, totalPages).map((page) => (
            <Button
              key={page}
              size="sm"
              variant={page === currentPage ? 'primary' : 'ghost'}
              aria-current={page === currentPage ? 'page' : undefined}
              onPress={() => setCurrentPage(page)}
            >
              {page}
            </Button>
          ))}
          <Button size="sm" variant="secondary" isDisabled={currentPage >= totalPages} onPress={() => setCurrentPage((page) => page + 1)}>
            Halaman berikutnya
          </Button>
        </nav>
      ) : null}
      {totalPages >= 1 ? <span className="text-sm text-muted">{pageRangeText(currentPage, pageSize, total, noun)}</span> : null}
    </div>
  );
}
