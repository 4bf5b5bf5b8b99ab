// Bottom navigation of the narrow layout, with the bubble over the active slot and the "Lainnya" sheet.
import clsx from 'clsx';
import { useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { LuEllipsis, LuX } from 'react-icons/lu';
import type { IconType } from 'react-icons';
import { REDUCED_MOTION_QUERY, useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { useOrganizationRole } from '@/lib/organization/OrganizationProvider';
import { activeSlotKey, bottomSlots, MORE_SLOT_KEY, navigationItemsForRole, type NavigationItem } from './navigationItems';
import { BUBBLE_MOVE_MS, useBubbleIcon } from './useBubbleIcon';

export const MORE_TITLE = 'Lainnya';
export const MORE_SHEET_TITLE = 'Menu lainnya';
const MORE_ITEM: NavigationItem = { key: MORE_SLOT_KEY, title: MORE_TITLE, icon: LuEllipsis, adminOnly: false };

interface MobileBottomNavProps {
  pageKey: string | null;
  onNavigate: (key: string) => void;
}

function MoreSheet({
  items,
  pageKey,
  onClose,
  onChoose,
}: {
  items: NavigationItem[];
  pageKey: string | null;
  onClose: () => void;
  onChoose: (key: string) => void;
}) {
  const closeRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    closeRef.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div className="fixed inset-0 md:hidden" style={{ zIndex: 'var(--lumaro-z-overlay)' }}>
      <button type="button" aria-label="Tutup menu lainnya" className="absolute inset-0 bg-black/45" onClick={onClose} />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="more-sheet-title"
        className="lumaro-sheet-enter absolute inset-x-0 bottom-0 overflow-y-auto rounded-t-[24px] bg-surface px-4 pt-2 shadow-raised"
        style={{
          maxHeight: 'calc(100dvh - var(--lumaro-overlay-top))',
          paddingBottom: 'max(1rem, var(--lumaro-safe-bottom))',
        }}
      >
        <div className="mx-auto mb-3 h-1.5 w-10 rounded-full bg-default" aria-hidden="true" />
        <div className="mb-3 flex items-center justify-between">
          <h2 id="more-sheet-title" className="text-lg font-bold">
            {MORE_SHEET_TITLE}
          </h2>
          <button
            ref={closeRef}
            type="button"
            aria-label="Tutup"
            onClick={onClose}
            className="flex h-9 w-9 items-center justify-center rounded-full bg-default text-muted"
          >
            <LuX aria-hidden="true" />
          </button>
        </div>
        <div className="grid grid-cols-3 gap-2">
          {items.map((item) => {
            const current = item.key === pageKey;
            const Icon = item.icon;
            return (
              <button
                key={item.key}
                type="button"
                aria-current={current ? 'page' : undefined}
                onClick={() => onChoose(item.key)}
                className={clsx(
                  'flex min-h-20 flex-col items-center justify-center gap-1.5 rounded-[18px] bg-background px-2 py-3 text-xs font-semibold',
                  current ? 'text-[var(--accent)]' : 'text-foreground',
                )}
              >
                <Icon aria-hidden="true" size={22} />
                <span>{item.title}</span>
                {current && <span className="h-0.5 w-5 rounded-full bg-[var(--accent)]" aria-hidden="true" />}
              </button>
            );
          })}
        </div>
      </div>
    </div>
  );
}

export function MobileBottomNav({ pageKey, onNavigate }: MobileBottomNavProps) {
  const role = useOrganizationRole();
  const reducedMotion = useMediaQuery(REDUCED_MOTION_QUERY);
  const [sheetOpen, setSheetOpen] = useState(false);
  const layout = bottomSlots(navigationItemsForRole(role));
  const slots = layout.more.length > 0 ? [...layout.slots, MORE_ITEM] : layout.slots;
  const activeKey = activeSlotKey(layout, pageKey);
  const activeIndex = slots.findIndex((item) => item.key === activeKey);
  const bubble = useBubbleIcon(activeKey, reducedMotion);
  const BubbleIcon: IconType | null = slots.find((item) => item.key === bubble.shown)?.icon ?? slots[activeIndex]?.icon ?? null;

  useEffect(() => setSheetOpen(false), [pageKey]);

  const openSheet = () => setSheetOpen(true);
  const closeSheet = useCallback(() => setSheetOpen(false), []);
  const choose = (key: string) => {
    setSheetOpen(false);
    onNavigate(key);
  };
  const press = (item: NavigationItem) => (item.key === MORE_SLOT_KEY ? openSheet() : onNavigate(item.key));
  const slotWidth = `${100 / slots.length}%`;

  return createPortal(
    <>
      <nav
        aria-label="Menu utama"
        className="fixed inset-x-0 bottom-0 rounded-t-[24px] bg-surface shadow-[0_-6px_24px_-8px_rgb(0_0_0/0.18)] md:hidden"
        style={{ zIndex: 100, paddingBottom: 'var(--lumaro-safe-bottom)' }}
      >
        <div className="relative flex h-16">
          {activeIndex >= 0 && BubbleIcon && (
            <div
              className="pointer-events-none absolute top-0 left-0 flex justify-center"
              style={{
                width: slotWidth,
                transform: `translateX(${activeIndex * 100}%)`,
                transition: reducedMotion ? 'none' : `transform ${BUBBLE_MOVE_MS}ms cubic-bezier(0.22, 1, 0.36, 1)`,
              }}
            >
              {activeKey === MORE_SLOT_KEY ? (
                <button
                  type="button"
                  aria-label={MORE_TITLE}
                  onClick={openSheet}
                  className="pointer-events-auto -mt-4 flex h-11 w-11 items-center justify-center rounded-full bg-[var(--accent)] text-white ring-4 ring-surface"
                >
                  <BubbleIcon
                    aria-hidden="true"
                    size={20}
                    className={clsx('transition-opacity duration-200', bubble.fading && 'opacity-0')}
                  />
                </button>
              ) : (
                <span
                  aria-hidden="true"
                  className="-mt-4 flex h-11 w-11 items-center justify-center rounded-full bg-[var(--accent)] text-white shadow-md ring-4 ring-surface"
                >
                  <BubbleIcon size={20} className={clsx('transition-opacity duration-200', bubble.fading && 'opacity-0')} />
                </span>
              )}
            </div>
          )}
          {slots.map((item) => {
            const active = item.key === activeKey;
            const Icon = item.icon;
            return (
              <button
                key={item.key}
                type="button"
                aria-current={active ? 'page' : undefined}
                onClick={() => press(item)}
                className="flex flex-1 flex-col items-center justify-end gap-1 pb-2.5"
              >
                {!active && <Icon aria-hidden="true" size={21} className="text-muted" />}
                <span className={clsx('text-[11px] font-semibold', active ? 'text-[var(--accent)]' : 'text-muted')}>{item.title}</span>
              </button>
            );
          })}
        </div>
      </nav>
      {sheetOpen && <MoreSheet items={layout.more} pageKey={pageKey} onClose={closeSheet} onChoose={choose} />}
    </>,
    document.body,
  );
}
