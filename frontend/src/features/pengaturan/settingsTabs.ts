// The tabs of the settings page in their order, and who sees each.
export type SettingsTabId = 'profil' | 'toko' | 'tema' | 'sinkronisasi' | 'struk' | 'printer' | 'notifikasi';

export interface SettingsTab {
  id: SettingsTabId;
  label: string;
  shownTo: 'everyone' | 'admin' | 'desktop';
}

export const SETTINGS_TABS: readonly SettingsTab[] = [
  { id: 'profil', label: 'Profil', shownTo: 'everyone' },
  { id: 'toko', label: 'Toko', shownTo: 'admin' },
  { id: 'tema', label: 'Tema', shownTo: 'everyone' },
  { id: 'sinkronisasi', label: 'Sinkronisasi', shownTo: 'desktop' },
  { id: 'struk', label: 'Desain Struk', shownTo: 'admin' },
  { id: 'printer', label: 'Printer', shownTo: 'everyone' },
  { id: 'notifikasi', label: 'Lainnya', shownTo: 'everyone' },
];

export function visibleTabs({ admin, desktop }: { admin: boolean; desktop: boolean }): SettingsTab[] {
  return SETTINGS_TABS.filter((tab) => tab.shownTo === 'everyone' || (tab.shownTo === 'admin' ? admin : desktop));
}
