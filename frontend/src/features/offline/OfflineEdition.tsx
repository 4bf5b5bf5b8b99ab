// Entry of the offline chunk: the store and router of the shell edition, and its screens.
import { installOfflineStore } from '@/lib/offline';
import type { OfflineEdition } from './offlineEditionTypes';
import { OfflineStatusProvider } from './OfflineStatusProvider';
import { OfflineSettingsBlock } from './OfflineSettingsBlock';
import { OfflineCashierBlock } from './OfflineCashierBlock';

export function installOfflineEdition(): void {
  installOfflineStore();
}

export const offlineEdition: OfflineEdition = {
  Provider: OfflineStatusProvider,
  SettingsSection: OfflineSettingsBlock,
  CashierBlock: OfflineCashierBlock,
};
