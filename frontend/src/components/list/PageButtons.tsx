// The previous, numbered and next buttons under a list of more than one page.
import { Button } from '@heroui/react';
import { LuChevronLeft, LuChevronRight } from 'react-icons/lu';
import { pageWindow } from '@/lib/list/pageWindow';

export interface PageButtonsProps {
  currentPage: number;
  totalPages: number;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
  // Previous and next wait while a page is being read.
  isDisabled?: boolean;
}

export function PageButtons({ currentPage, totalPages, setCurrentPage, isDisabled = false }: PageButtonsProps) {
  if (totalPages <= 1) return null;
  return (
    <nav className="flex flex-wrap items-center gap-1" aria-label="Halaman">
      <Button
        isIconOnly
        size="sm"
        variant="secondary"
        aria-label="Halaman sebelumnya"
        isDisabled={isDisabled || currentPage <= 1}
        onPress={() => setCurrentPage((page) => page - 1)}
      >
        <LuChevronLeft aria-hidden="true" />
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
      <Button
        isIconOnly
        size="sm"
        variant="secondary"
        aria-label="Halaman berikutnya"
        isDisabled={isDisabled || currentPage >= totalPages}
        onPress={() => setCurrentPage((page) => page + 1)}
      >
        <LuChevronRight aria-hidden="true" />
      </Button>
    </nav>
  );
}
