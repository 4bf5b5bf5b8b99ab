// The conversation log: the welcome of an empty chat, the messages, and the running question with its
// progress and the answer text as it streams in. It follows new content while the user stays near its end.
import { useEffect, useRef } from 'react';
import { LOADING_CHAT_TEXT, storeChatSuggestions, WELCOME_HEADING, welcomeLine } from '../chatTexts';
import type { StoreChatState } from '../useStoreChat';
import { ChatMessageView, MessageBubble } from './ChatMessageView';
import { ChatPhaseStatus } from './ChatPhaseStatus';

// Within this distance of the end the log counts as at the bottom.
export const STICK_DISTANCE_PX = 80;

export function ChatLog({ chat, storeName, onSuggestion }: { chat: StoreChatState; storeName: string; onSuggestion(text: string): void }) {
  const log = useRef<HTMLDivElement>(null);
  const { messages, pending, streamed, phase, error, stickToBottom, setStickToBottom, running, loadingChat } = chat;

  useEffect(() => {
    const node = log.current;
    if (!node || !stickToBottom) return;
    node.scrollTop = messages.length > 0 || pending ? node.scrollHeight : 0;
  }, [messages, pending, streamed, phase, error, stickToBottom]);

  const onScroll = () => {
    const node = log.current;
    if (!node) return;
    const near = node.scrollHeight - node.scrollTop - node.clientHeight <= STICK_DISTANCE_PX;
    if (near !== stickToBottom) setStickToBottom(near);
  };

  const empty = messages.length === 0 && !running;
  return (
    <div
      ref={log}
      role="log"
      aria-label="Percakapan toko"
      aria-live="polite"
      aria-busy={running}
      onScroll={onScroll}
      className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto px-3 py-4"
    >
      {loadingChat ? (
        <p className="m-auto text-sm text-muted">{LOADING_CHAT_TEXT}</p>
      ) : (
        empty && (
          <div className="m-auto flex max-w-xl flex-col items-center gap-3 text-center">
            <h2 className="text-xl font-semibold">{WELCOME_HEADING}</h2>
            <p className="store-chat-welcome-line text-sm text-muted">{welcomeLine(storeName)}</p>
            <div className="flex flex-wrap justify-center gap-2">
              {storeChatSuggestions.map((text) => (
                <button key={text} type="button" className="rounded-full border border-separator px-3 py-1.5 text-sm hover:bg-default" onClick={() => onSuggestion(text)}>
                  {text}
                </button>
              ))}
            </div>
          </div>
        )
      )}
      {messages.map((message, index) => (
        <ChatMessageView key={`${chat.chatId}-${index}`} message={message} storeId={chat.storeId} storeName={storeName} />
      ))}
      {running && (
        <>
          <MessageBubble role="user">
            <p className="text-sm break-words whitespace-pre-wrap">{pending}</p>
          </MessageBubble>
          <MessageBubble role="assistant">
            <ChatPhaseStatus phase={phase} hasText={streamed !== ''} />
            {streamed && (
              <p className="text-sm break-words whitespace-pre-wrap" aria-hidden="true">
                {streamed}
                <span className="store-chat-caret" />
              </p>
            )}
          </MessageBubble>
        </>
      )}
    </div>
  );
}
