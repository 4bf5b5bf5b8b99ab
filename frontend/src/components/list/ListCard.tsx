// A row of a list on narrow screens: the whole card opens the row, by pointer or by Enter and Space.
import type { KeyboardEvent, ReactNode } from 'react';

export function ListCard({ label, onActivate, children }: { label: string; onActivate: () => void; children: ReactNode }) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onActivate();
    }
  };
  return (
    <div
      role="button"
      tabIndex={0}
      aria-label={label}
      onClick={onActivate}
      onKeyDown={onKeyDown}
      className="flex cursor-pointer items-center gap-3 rounded-xl border border-separator bg-surface p-3 outline-none transition-colors hover:bg-default focus-visible:ring-2 focus-visible:ring-accent"
    >
      {children}
    </div>
  );
}
