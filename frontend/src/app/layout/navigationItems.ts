import type { IconType } from 'react-icons';
import { LuBanknote, LuBookOpen, LuBot, LuChartPie, LuPackage, LuReceipt, LuSettings, LuShoppingCart, LuTag } from 'react-icons/lu';

export interface NavigationItem {
  key: string;
  title: string;
  icon: IconType;
  adminOnly: boolean;
}

export const navigationItems: readonly NavigationItem[] = [
  { key: 'ringkasan', title: 'Ringkasan', icon: LuChartPie, adminOnly: true },
  { key: 'kasir', title: 'Kasir', icon: LuShoppingCart, adminOnly: false },
  { key: 'transaksi', title: 'Transaksi', icon: LuBanknote, adminOnly: true },
  { key: 'diskon', title: 'Diskon', icon: LuTag, adminOnly: false },
  { key: 'produk', title: 'Produk', icon: LuPackage, adminOnly: false },
  { key: 'pengeluaran', title: 'Pengeluaran', icon: LuReceipt, adminOnly: false },
  { key: 'pengaturan', title: 'Pengaturan', icon: LuSettings, adminOnly: false },
  { key: 'ai-connect', title: 'Asisten AI', icon: LuBot, adminOnly: true },
  { key: 'petunjuk', title: 'Petunjuk', icon: LuBookOpen, adminOnly: false },
];

export const AI_ENTRY_KEY = 'ai-connect';

export function navigationItemsForRole(role: string | null | undefined): NavigationItem[] {
  if (role === 'admin') return [...navigationItems];
  return navigationItems.filter((item) => !item.adminOnly);
}

// Only a page of the table has a key: `ai-connect/authorize` and deeper paths have none.
export function pageKeyOf(path: string): string | null {
  const segments = path.split('/').filter((segment) => segment.length > 0);
  if (segments.length !== 1) return null;
  const [first] = segments;
  return navigationItems.some((item) => item.key === first) ? first! : null;
}

export function pageTitleOf(key: string | null): string | null {
  return navigationItems.find((item) => item.key === key)?.title ?? null;
}

export const MAX_DIRECT_SLOTS = 5;
export const SLOTS_BEFORE_MORE = 4;
export const MORE_SLOT_KEY = 'lainnya';

export interface BottomSlots {
  slots: NavigationItem[];
  more: NavigationItem[];
}

// At most five entries fit the bar; with more, the first four stay and the rest go to "Lainnya".
export function bottomSlots(items: NavigationItem[]): BottomSlots {
  if (items.length <= MAX_DIRECT_SLOTS) return { slots: items, more: [] };
  return { slots: items.slice(0, SLOTS_BEFORE_MORE), more: items.slice(SLOTS_BEFORE_MORE) };
}

export function activeSlotKey({ slots, more }: BottomSlots, pageKey: string | null): string | null {
  if (pageKey === null) return null;
  if (slots.some((item) => item.key === pageKey)) return pageKey;
  if (more.some((item) => item.key === pageKey)) return MORE_SLOT_KEY;
  return null;
}
