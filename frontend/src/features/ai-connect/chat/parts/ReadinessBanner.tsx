// The wide screen's banner while no question can go: why, and the way to the own-key settings.
import { freeApiStatusText } from '../../sources/statusTexts';
import { BANNER_BYOK_TEXT, BANNER_FILL_KEY, BANNER_USE_KEY } from '../chatTexts';
import type { StoreChatState } from '../useStoreChat';

export function ReadinessBanner({ chat, onOpenDialog }: { chat: StoreChatState; onOpenDialog(): void }) {
  const { sources } = chat;
  const free = sources.source === 'free';
  return (
    <div className="flex flex-wrap items-center gap-3 border-b border-separator bg-warning-soft px-3 py-2 text-sm">
      <p className="flex-1">{free ? freeApiStatusText(sources.status.reason, sources.status.error) : BANNER_BYOK_TEXT}</p>
      <button
        type="button"
        className="rounded-full border border-separator bg-surface px-3 py-1 text-sm"
        onClick={() => {
          if (free) sources.setSource('byok');
          onOpenDialog();
        }}
      >
        {free ? BANNER_USE_KEY : BANNER_FILL_KEY}
      </button>
    </div>
  );
}
