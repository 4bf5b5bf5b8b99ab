// The store chat: the history panel beside the conversation, the readiness banner, the log, the context
// line, the error line and the composer, and the dialog of the AI source.
import { useCallback, useEffect, useRef, useState } from 'react';
import { LuHistory } from 'react-icons/lu';
import { useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { ChatHistoryPanel } from '../history/ChatHistoryPanel';
import { WIDE_SCREEN_QUERY } from '../pageTexts';
import { SourceDialog } from '../sources/SourceDialog';
import { contextLineText } from './chatContext';
import { ERROR_SUFFIX, HISTORY_BUTTON, HISTORY_BUTTON_LABEL } from './chatTexts';
import { ChatComposer } from './parts/ChatComposer';
import { ChatLog } from './parts/ChatLog';
import { ReadinessBanner } from './parts/ReadinessBanner';
import { useStoreChat } from './useStoreChat';
import './storeChat.css';

export interface StoreChatProps {
  userId: string;
  storeId: string | null;
  storeName: string;
  active: boolean;
}

const wideAtMount = () => typeof window.matchMedia === 'function' && window.matchMedia(WIDE_SCREEN_QUERY).matches;

export function StoreChat({ userId, storeId, storeName, active }: StoreChatProps) {
  const chat = useStoreChat(userId, storeId);
  const wide = useMediaQuery(WIDE_SCREEN_QUERY);
  const [panelOpen, setPanelOpen] = useState(wideAtMount);
  const [dialogOpen, setDialogOpen] = useState(false);
  const field = useRef<HTMLTextAreaElement>(null);
  const historyButton = useRef<HTMLButtonElement>(null);
  const returnFocus = useRef<HTMLElement | null>(null);

  // An inactive chat on a narrow screen does not keep its panel over the other tab's place.
  useEffect(() => {
    if (!active && !wide) setPanelOpen(false);
  }, [active, wide]);

  const closeNarrowPanel = useCallback(() => {
    if (!wide) setPanelOpen(false);
  }, [wide]);

  const openDialog = useCallback(
    (fromPanel: boolean) => {
      const focused = document.activeElement instanceof HTMLElement ? document.activeElement : null;
      // The narrow panel closes under the dialog, so its button cannot take the focus back.
      returnFocus.current = fromPanel && !wide ? historyButton.current : focused;
      closeNarrowPanel();
      setDialogOpen(true);
    },
    [closeNarrowPanel, wide],
  );
  const closeDialog = () => {
    setDialogOpen(false);
    const target = returnFocus.current;
    requestAnimationFrame(() => target?.focus());
  };

  const narrowPanelOpen = !wide && panelOpen;
  return (
    <section aria-label="Chat toko dengan AI" className="relative flex min-h-0 flex-1 overflow-hidden rounded-xl border border-separator bg-surface">
      <ChatHistoryPanel
        open={panelOpen}
        onToggle={() => setPanelOpen((open) => !open)}
        onOpenConfiguration={() => openDialog(true)}
        onStartNew={() => {
          chat.startNew();
          closeNarrowPanel();
        }}
        showStartNew={chat.messages.length > 0 || chat.running || chat.loadingChat}
        history={chat.history.history}
        activeId={chat.chatId}
        onOpenEntry={(entry) => void chat.openStored(entry).then((opened) => opened && closeNarrowPanel())}
        onDeleteEntry={(entry) => void chat.remove(entry)}
        storageUnavailable={chat.history.storageUnavailable}
        syncError={chat.history.syncError}
        loading={chat.history.loading || chat.loadingChat}
        syncing={chat.history.syncing}
        onRetry={chat.history.retry}
        wide={wide}
      />
      <div className="flex min-w-0 flex-1 flex-col" inert={narrowPanelOpen || undefined}>
        {!wide && (
          <div className="flex items-center gap-2 border-b border-separator px-2 py-2 pr-40">
            <button
              ref={historyButton}
              type="button"
              aria-label={HISTORY_BUTTON_LABEL}
              onClick={() => setPanelOpen((open) => !open)}
              className="flex items-center gap-1 rounded-full px-2 py-1 text-sm hover:bg-default"
            >
              <LuHistory aria-hidden="true" />
              <span className="store-chat-history-text">{HISTORY_BUTTON}</span>
            </button>
          </div>
        )}
        {wide && !chat.canSend && <ReadinessBanner chat={chat} onOpenDialog={() => openDialog(false)} />}
        <ChatLog
          chat={chat}
          storeName={storeName}
          onSuggestion={(text) => {
            chat.setInput(text);
            field.current?.focus();
          }}
        />
        <div className="flex flex-col gap-2 px-3 pb-3">
          {chat.context && <p className="text-xs text-muted">{contextLineText(chat.context)}</p>}
          {chat.error && (
            <p role="alert" className="text-sm text-danger">
              {chat.error}
              {ERROR_SUFFIX}
            </p>
          )}
          <ChatComposer chat={chat} field={field} />
        </div>
      </div>
      <SourceDialog open={dialogOpen} onClose={closeDialog} sources={chat.sources} locked={chat.running} />
    </section>
  );
}
