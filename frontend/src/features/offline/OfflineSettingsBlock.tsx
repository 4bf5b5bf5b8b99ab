// "Koneksi & sinkronisasi" of the settings page: the connection mode, manual sync, the backup and the
// state of the device's copy.
import { Button, Label, Switch } from '@heroui/react';
import { useId } from 'react';
import { LuCloud, LuCloudOff, LuDownload, LuRefreshCw } from 'react-icons/lu';
import { useOfflineContext } from './offlineContext';
import { DEVICE_DATA_LINE, NOT_READY_LINE, SETTINGS_DESCRIPTION, SETTINGS_HEADING, waitingLine } from './offlineTexts';
import { RefusedChange } from './RefusedChange';

// While the copy downloads, the rows received so far show that it moves.
const downloadText = (rows: number) => (rows > 0 ? `Mengunduh… ${rows.toLocaleString('id-ID')} baris` : 'Mengunduh…');
const syncButtonText = (syncing: boolean, preparing: boolean, rows: number) => (syncing ? 'Sync…' : preparing ? downloadText(rows) : 'Sync manual');

function lastSyncText(lastSync: string): string {
  return new Date(lastSync).toLocaleString('id-ID', { dateStyle: 'medium', timeStyle: 'short' });
}

export function OfflineSettingsBlock() {
  const offline = useOfflineContext();
  const headingId = useId();
  if (!offline) return null;
  const { status, notice, busy, local, manual, toggle, backup } = offline;
  return (
    <section aria-labelledby={headingId} className="flex flex-col gap-3 rounded-[24px] bg-surface p-4 shadow-raised">
      <div>
        <h2 id={headingId} className="text-base font-bold">
          {SETTINGS_HEADING}
        </h2>
        <p className="text-sm text-muted">{SETTINGS_DESCRIPTION}</p>
      </div>
      <p className="flex items-center gap-2 text-sm font-semibold">
        {local ? <LuCloudOff aria-hidden="true" /> : <LuCloud aria-hidden="true" />}
        {local ? 'Offline' : 'Online'}
        {status.forceOffline && status.connected ? <small className="font-normal text-muted">Koneksi tersedia</small> : null}
      </p>
      <p aria-live="polite" className="text-sm">
        {waitingLine(status.pending)}
      </p>
      <div className="flex flex-wrap items-center gap-3">
        <Switch aria-label="Mode online" isSelected={!status.forceOffline} isDisabled={busy} onChange={(online) => void toggle(online)}>
          <Switch.Control>
            <Switch.Thumb />
          </Switch.Control>
          <Switch.Content>
            <Label>Online</Label>
          </Switch.Content>
        </Switch>
        <Button variant="secondary" isDisabled={busy} onPress={() => void manual()}>
          <LuRefreshCw aria-hidden="true" className={busy ? 'animate-spin' : undefined} />
          {syncButtonText(status.syncing, status.preparing, status.downloaded)}
        </Button>
        {status.pending > 0 ? (
          <Button variant="secondary" onPress={() => void backup()}>
            <LuDownload aria-hidden="true" />
            Cadangan
          </Button>
        ) : null}
      </div>
      {status.lastSync ? <p className="text-sm">Sync terakhir: {lastSyncText(status.lastSync)}</p> : null}
      {status.readyAt === null ? <p className="text-sm">{NOT_READY_LINE}</p> : local ? <p className="text-sm">{DEVICE_DATA_LINE}</p> : null}
      <RefusedChange />
      <p aria-live="polite" className="text-sm">
        {notice ?? status.error ?? ''}
      </p>
    </section>
  );
}
