// The conversation log: the welcome with its suggestions, the messages as plain text, and the action boxes.
import type { StaffChat } from '../useStaffChat';
import { ActionBox } from './ActionBox';
import { ChatMessage } from './ChatMessage';

export const SUGGESTIONS = ['Produk apa yang stoknya menipis?', 'Bantu cari harga produk di toko ini.'];

export function ChatLog({ chat, storeName }: { chat: StaffChat; storeName: string | null }) {
  const badge = chat.mode === 'free' ? 'Auto' : 'BYOK';
  return (
    <div className="ai-messages" aria-live="polite">
      {chat.messages.length === 0 ? (
        <div className="ai-welcome">
          <span aria-hidden="true">✳</span>
          <h2>Apa yang ingin kamu kerjakan?</h2>
          <p>{`Data dan tindakan mengikuti aksesmu di ${storeName || 'toko ini'}.`}</p>
          {SUGGESTIONS.map((text) => (
            <button key={text} type="button" className="ai-secondary" onClick={() => chat.setInput(text)}>
              {text}
            </button>
          ))}
        </div>
      ) : (
        chat.messages.map((message, index) => (
          <ChatMessage key={index} role={message.role} content={message.content} badge={badge} busy={chat.busy} />
        ))
      )}
      {chat.actions.map((action) => (
        <ActionBox
          key={action.id}
          action={action}
          busy={chat.busy}
          reveal={chat.arrivedIds.has(action.id)}
          now={chat.now}
          onConfirm={(a, approved) => void chat.confirm(a, approved)}
        />
      ))}
    </div>
  );
}
