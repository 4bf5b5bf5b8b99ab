export { OfflineProvider } from './OfflineProvider';
export { OfflineCashierNotice, OfflineSettingsSection } from './OfflineSettingsSection';
export { loadOfflineEdition } from './offlineEdition';
