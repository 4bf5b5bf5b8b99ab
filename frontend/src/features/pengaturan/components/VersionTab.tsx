// "Lainnya": the application's version.
import { useAppVersion } from '../useAppVersion';

export function VersionTab() {
  const version = useAppVersion();
  return (
    <div className="flex flex-col gap-1">
      <p className="text-sm text-muted">Versi Aplikasi</p>
      <p className="font-semibold">{version}</p>
    </div>
  );
}
