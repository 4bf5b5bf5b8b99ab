// The settings block "Koneksi & sinkronisasi"; nothing outside the shell edition's offline provider.
import { offlineEdition } from './offlineEdition';

export function OfflineSettingsSection() {
  const edition = offlineEdition();
  return edition ? <edition.SettingsSection /> : null;
}

// The cashier page's notice while the store's copy is not ready; nothing outside the shell edition.
export function OfflineCashierNotice() {
  const edition = offlineEdition();
  return edition ? <edition.CashierBlock /> : null;
}
