// One message of the log with its line breaks kept; memoised, so a streamed delta renders only the answer it extends.
import { memo } from 'react';

export const PREPARING_TEXT = 'Menyiapkan jawaban…';
export const AWAITING_TEXT = 'Tindakan menunggu konfirmasi.';

interface Props {
  role: 'user' | 'assistant';
  content: string;
  badge: string;
  busy: boolean;
}

export const ChatMessage = memo(function ChatMessage({ role, content, badge, busy }: Props) {
  return (
    <article className={`ai-message ${role}`}>
      <header>{role === 'user' ? 'Kamu' : `Lumaro AI · ${badge}`}</header>
      <p>{content || (role === 'assistant' ? (busy ? PREPARING_TEXT : AWAITING_TEXT) : '')}</p>
    </article>
  );
});
