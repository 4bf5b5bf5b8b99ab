// The settings block "Koneksi & sinkronisasi"; nothing outside the shell edition's offline provider.
import { offlineEdition } from './offlineEdition';

export function OfflineSettingsSection() {
  const edition = offlineEdition();
  return edition ? <edition.SettingsSection /> : null;
}
