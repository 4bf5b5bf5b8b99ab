// The block "Koneksi & sinkronisasi" of the settings page.
export function OfflineSettingsBlock() {
  return null;
}
