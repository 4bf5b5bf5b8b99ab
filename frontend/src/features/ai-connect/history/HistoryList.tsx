// The list of kept chats: loading and empty states, one button per chat with its delete button beside it.
import { LuTrash2 } from 'react-icons/lu';
import type { ChatHistoryRecord } from './historyTypes';
import { DELETE_ENTRY_PREFIX, EMPTY_TEXT, LOADING_TEXT, OPEN_ENTRY_PREFIX } from './historyTexts';

export interface HistoryListProps {
  history: ChatHistoryRecord[];
  activeId: string;
  loading: boolean;
  onOpenEntry(entry: ChatHistoryRecord): void;
  onDeleteEntry(entry: ChatHistoryRecord): void;
}

export function HistoryList({ history, activeId, loading, onOpenEntry, onDeleteEntry }: HistoryListProps) {
  if (loading) return <p className="px-2 py-3 text-sm text-muted">{LOADING_TEXT}</p>;
  if (history.length === 0) return <p className="px-2 py-3 text-sm text-muted">{EMPTY_TEXT}</p>;
  return (
    <ul className="ai-history-list flex min-h-0 flex-1 flex-col gap-0.5 overflow-y-auto">
      {history.map((entry) => {
        const current = entry.id === activeId;
        return (
          <li key={entry.id} className="ai-history-entry relative flex items-center">
            <button
              type="button"
              className={`min-w-0 flex-1 truncate rounded-md py-1.5 pl-2 pr-8 text-left text-sm hover:bg-default ${current ? 'bg-default font-medium' : ''}`}
              aria-label={OPEN_ENTRY_PREFIX + entry.title}
              aria-current={current ? 'true' : undefined}
              title={entry.title}
              onClick={() => onOpenEntry(entry)}
            >
              {entry.title}
            </button>
            <button
              type="button"
              className="ai-history-delete absolute right-1 rounded p-1 text-muted hover:text-danger"
              aria-label={DELETE_ENTRY_PREFIX + entry.title}
              onClick={() => onDeleteEntry(entry)}
            >
              <LuTrash2 aria-hidden="true" />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
