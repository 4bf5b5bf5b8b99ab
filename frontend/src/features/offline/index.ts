export { OfflineProvider } from './OfflineProvider';
export { OfflineSettingsSection } from './OfflineSettingsSection';
export { loadOfflineEdition } from './offlineEdition';
