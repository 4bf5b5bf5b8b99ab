// The offline copy of the shell edition: its status, account and store, and the local-first router.
export { installOfflineStore, uninstallOfflineStore } from './install';
export { offlineStatus, setOfflineStatus, isWorkingOffline, setConnected, type OfflineStatus } from './status';
export {
  openOfflineAccount,
  closeOfflineAccount,
  currentStoreScope,
  refreshOfflineStatus,
  setActiveStore,
  setForceOffline,
  type StoreScope,
} from './account';
export { OFFLINE_DB_NAME } from './database';
export type { AccountRecord, StoreRecord, QueueEntry } from './records';
export { probeApi } from './sync/probe';
export { syncOfflineQueue } from './sync/runQueue';
export { downloadOfflineData } from './sync/download';
export { exportOfflineBackup, discardRefusedChange, readRefusedChange, type OfflineBackup, type RefusedChangeView } from './sync/backup';
