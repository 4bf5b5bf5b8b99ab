// One message of the store chat: its author, its text with line breaks kept, the attachments' names, and an
// answer's draft cards and charts, both loaded the first time an answer carries one.
import { lazy, Suspense } from 'react';
import type { StoreChatMessage } from '../chatTypes';

const AiResponseChart = lazy(() => import('../../answers/AiResponseChart'));
const AiDraftReview = lazy(() => import('../../answers/AiDraftReview'));

export const AUTHOR_USER = 'Anda';
export const AUTHOR_ASSISTANT = 'Asisten AI';
export const FILES_PREFIX = 'Lampiran: ';
export const HAD_DRAFTS_TEXT = 'Percakapan ini pernah memuat draf. Minta asisten menyiapkan draf baru untuk meninjau dan menyimpan data.';
export const LOADING_CHART_TEXT = 'Memuat grafik…';
export const LOADING_DRAFT_TEXT = 'Memuat draf…';

const Placeholder = ({ text }: { text: string }) => <p className="text-xs text-muted">{text}</p>;

export function MessageBubble({ role, children }: { role: StoreChatMessage['role']; children: React.ReactNode }) {
  const user = role === 'user';
  return (
    <div className={`flex ${user ? 'justify-end' : 'justify-start'}`}>
      <div className={`flex max-w-[min(46rem,92%)] min-w-0 flex-col gap-1 rounded-2xl px-3 py-2 ${user ? 'bg-accent-soft' : 'border border-separator bg-surface'}`}>
        <p className="text-xs font-semibold text-muted">{user ? AUTHOR_USER : AUTHOR_ASSISTANT}</p>
        {children}
      </div>
    </div>
  );
}

export function ChatMessageView({ message, storeId, storeName }: { message: StoreChatMessage; storeId: string | null; storeName: string }) {
  return (
    <MessageBubble role={message.role}>
      <p className="text-sm break-words whitespace-pre-wrap">{message.content}</p>
      {message.files && message.files.length > 0 && (
        <p className="text-xs text-muted">
          {FILES_PREFIX}
          {message.files.join(', ')}
        </p>
      )}
      {message.hadDrafts && <p className="text-xs text-muted">{HAD_DRAFTS_TEXT}</p>}
      {storeId &&
        message.drafts?.map((draft, index) => (
          <Suspense key={`draft-${index}`} fallback={<Placeholder text={LOADING_DRAFT_TEXT} />}>
            <AiDraftReview draft={draft} storeId={storeId} storeName={storeName} />
          </Suspense>
        ))}
      {message.charts?.map((chart) => (
        <Suspense key={`chart-${chart.id}`} fallback={<Placeholder text={LOADING_CHART_TEXT} />}>
          <AiResponseChart chart={chart} />
        </Suspense>
      ))}
    </MessageBubble>
  );
}
