// The store chat's side panel: a resizable column or an icon rail on a wide screen, a modal over the chat on a
// narrow one; the kept chats, "Chat baru", "Konfigurasi" and the state of the history's synchronisation.
import { type CSSProperties, useCallback, useRef } from 'react';
import { LuPanelLeftClose, LuPanelLeftOpen, LuSettings, LuSquarePen } from 'react-icons/lu';
import { HistoryList } from './HistoryList';
import type { ChatHistoryRecord } from './historyTypes';
import {
  BACKDROP_LABEL,
  CLOSE_PANEL_LABEL,
  CONFIGURATION,
  KEPT_NOTE,
  NEW_CHAT,
  NEW_CHAT_LABEL,
  OPEN_PANEL_LABEL,
  PANEL_HEADING,
  PANEL_LABEL,
  RESIZE_HINT,
  RESIZE_LABEL,
  RETRY_TEXT,
  SYNCING_TEXT,
} from './historyTexts';
import { MIN_PANEL_WIDTH } from './panelWidth';
import { useHistoryPanelWidth } from './useHistoryPanelWidth';
import { useModalPanelFocus } from './useModalPanelFocus';
import './history.css';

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

const iconButton = 'flex items-center gap-2 rounded-md px-2 py-1.5 text-sm hover:bg-default';

function SyncNote({ storageUnavailable, syncError, syncing, onRetry }: Pick<ChatHistoryPanelProps, 'storageUnavailable' | 'syncError' | 'syncing' | 'onRetry'>) {
  if (storageUnavailable && syncError) {
    return (
      <div role="status" className="flex flex-col gap-1 text-xs text-danger">
        <span>{syncError}</span>
        <button type="button" className="self-start rounded-md px-2 py-1 text-xs font-medium text-foreground hover:bg-default" onClick={onRetry}>
          {RETRY_TEXT}
        </button>
      </div>
    );
  }
  if (syncing) {
    return (
      <p role="status" className="text-xs text-muted">
        {SYNCING_TEXT}
      </p>
    );
  }
  return <p className="text-xs text-muted">{KEPT_NOTE}</p>;
}

export function ChatHistoryPanel(props: ChatHistoryPanelProps) {
  const { open, onToggle, onOpenConfiguration, onStartNew, showStartNew, wide } = props;
  const size = useHistoryPanelWidth(open && wide);
  const modalRef = useRef<HTMLElement | null>(null);
  const close = useCallback(() => {
    if (open) onToggle();
  }, [open, onToggle]);
  useModalPanelFocus(!wide && open, modalRef, close);

  if (!wide && !open) return null;
  const expanded = open;
  const head = (
    <div className="flex items-center justify-between gap-2">
      {expanded && <h2 className="px-2 text-sm font-semibold">{PANEL_HEADING}</h2>}
      <button type="button" className={iconButton} aria-label={expanded ? CLOSE_PANEL_LABEL : OPEN_PANEL_LABEL} aria-expanded={expanded} onClick={onToggle}>
        {expanded ? <LuPanelLeftClose aria-hidden="true" /> : <LuPanelLeftOpen aria-hidden="true" />}
      </button>
    </div>
  );
  const actions = (
    <div className="flex flex-col gap-0.5">
      {showStartNew && (
        <button type="button" className={iconButton} aria-label={NEW_CHAT_LABEL} onClick={onStartNew}>
          <LuSquarePen aria-hidden="true" />
          {expanded && <span>{NEW_CHAT}</span>}
        </button>
      )}
      <button type="button" className={iconButton} aria-label={CONFIGURATION} onClick={onOpenConfiguration}>
        <LuSettings aria-hidden="true" />
        {expanded && <span>{CONFIGURATION}</span>}
      </button>
    </div>
  );
  const body = expanded && (
    <>
      <HistoryList
        history={props.history}
        activeId={props.activeId}
        loading={props.loading}
        onOpenEntry={props.onOpenEntry}
        onDeleteEntry={props.onDeleteEntry}
      />
      <SyncNote storageUnavailable={props.storageUnavailable} syncError={props.syncError} syncing={props.syncing} onRetry={props.onRetry} />
    </>
  );

  if (!wide) {
    return (
      <>
        <button type="button" aria-label={BACKDROP_LABEL} className="absolute inset-0 z-20 bg-black/40" tabIndex={-1} onClick={onToggle} />
        <aside
          ref={modalRef}
          role="dialog"
          aria-modal="true"
          aria-label={PANEL_LABEL}
          className="absolute inset-y-0 left-0 z-30 flex w-72 max-w-[calc(100%-3rem)] flex-col gap-2 bg-surface p-2 shadow-lg"
        >
          {head}
          {actions}
          {body}
        </aside>
      </>
    );
  }

  const style = { '--ai-history-width': `${size.width}px` } as CSSProperties;
  return (
    <aside
      ref={size.panelRef}
      aria-label={PANEL_LABEL}
      style={expanded ? style : undefined}
      className={`relative flex shrink-0 flex-col gap-2 border-r border-separator p-2 ${expanded ? 'ai-history-panel' : ''}`}
    >
      {head}
      {actions}
      {body}
      {expanded && (
        <div
          role="separator"
          tabIndex={0}
          aria-orientation="vertical"
          aria-label={RESIZE_LABEL}
          title={RESIZE_HINT}
          aria-valuemin={MIN_PANEL_WIDTH}
          aria-valuemax={size.maxWidth}
          aria-valuenow={size.width}
          data-dragging={size.dragging}
          className="ai-history-handle"
          {...size.handle}
        />
      )}
    </aside>
  );
}

export default ChatHistoryPanel;
