// The store chat: the history panel beside the conversation log and the composer.
import { useMemo, useState } from 'react';
import { useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { ChatHistoryPanel } from '../history/ChatHistoryPanel';
import { historyScope } from '../history/historyTypes';
import { useChatHistory } from '../history/useChatHistory';
import { WIDE_SCREEN_QUERY } from '../pageTexts';
import type { StoreChatMessage } from './chatTypes';
import { ChatMessageView } from './parts/ChatMessageView';

export interface StoreChatProps {
  userId: string;
  storeId: string | null;
  storeName: string;
  active: boolean;
}

export function StoreChat({ userId, storeId, storeName }: StoreChatProps) {
  const wide = useMediaQuery(WIDE_SCREEN_QUERY);
  const history = useChatHistory(useMemo(() => historyScope(userId, storeId), [userId, storeId]));
  const [panelOpen, setPanelOpen] = useState(() => window.matchMedia?.(WIDE_SCREEN_QUERY).matches ?? false);
  const [messages] = useState<StoreChatMessage[]>([]);
  return (
    <section aria-label="Chat toko dengan AI" className="flex min-h-0 flex-1 overflow-hidden rounded-xl border border-separator bg-surface">
      <ChatHistoryPanel
        open={panelOpen}
        onToggle={() => setPanelOpen((open) => !open)}
        onOpenConfiguration={() => {}}
        onStartNew={() => {}}
        showStartNew={messages.length > 0}
        history={history.history}
        activeId=""
        onOpenEntry={() => {}}
        onDeleteEntry={() => {}}
        storageUnavailable={history.storageUnavailable}
        syncError={history.syncError}
        loading={history.loading}
        syncing={history.syncing}
        onRetry={history.retry}
        wide={wide}
      />
      <div role="log" aria-label="Percakapan toko" aria-live="polite" className="flex-1 overflow-y-auto p-3">
        {messages.map((message, index) => (
          <ChatMessageView key={index} message={message} storeId={storeId} storeName={storeName} />
        ))}
      </div>
    </section>
  );
}
