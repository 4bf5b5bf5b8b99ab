// The store chat's side panel: until the history list lands, only its head with the toggle, "Chat baru" and
// "Konfigurasi".
import type { ChatHistoryRecord } from './historyTypes';

export interface ChatHistoryPanelProps {
  open: boolean;
  onToggle(): void;
  onOpenConfiguration(): void;
  onStartNew(): void;
  showStartNew: boolean;
  history: ChatHistoryRecord[];
  activeId: string;
  onOpenEntry(entry: ChatHistoryRecord): void;
  onDeleteEntry(entry: ChatHistoryRecord): void;
  storageUnavailable: boolean;
  syncError: string;
  loading: boolean;
  syncing: boolean;
  onRetry(): void;
  wide: boolean;
}

export function ChatHistoryPanel({ open, onToggle, onOpenConfiguration, onStartNew, showStartNew, wide }: ChatHistoryPanelProps) {
  if (!wide && !open) return null;
  return (
    <aside aria-label="Riwayat chat AI" className="flex shrink-0 flex-col gap-2 border-r border-separator p-2">
      {open && <h2 className="text-sm font-semibold">Riwayat chat</h2>}
      <button type="button" className="rounded-md px-2 py-1 text-sm hover:bg-default" aria-label={open ? 'Tutup riwayat chat' : 'Buka riwayat chat'} onClick={onToggle}>
        {open ? '⟨' : '⟩'}
      </button>
      {showStartNew && (
        <button type="button" className="rounded-md px-2 py-1 text-sm hover:bg-default" aria-label="Mulai chat baru" onClick={onStartNew}>
          {open ? 'Chat baru' : '＋'}
        </button>
      )}
      <button type="button" className="rounded-md px-2 py-1 text-sm hover:bg-default" aria-label="Konfigurasi" onClick={onOpenConfiguration}>
        {open ? 'Konfigurasi' : '⚙'}
      </button>
    </aside>
  );
}

export default ChatHistoryPanel;
