// The conversation sent with each question: the chat is stateless towards the service, so every request
// carries the recent messages itself, bounded in count and in characters.
import type { StoreChatMessage } from './chatTypes';

export const MAX_SENT_MESSAGES = 18;
export const MAX_SENT_CONTENT = 4_000;
export const MAX_SENT_CHARACTERS = 20_000;

export interface SentMessage {
  role: 'user' | 'assistant';
  content: string;
}

export function buildChatMessages(messages: readonly StoreChatMessage[], question: string): SentMessage[] {
  const sent = messages.slice(-MAX_SENT_MESSAGES).map((message) => ({ role: message.role, content: message.content.slice(0, MAX_SENT_CONTENT) }));
  let total = sent.reduce((sum, message) => sum + message.content.length, 0) + question.length;
  // The oldest question goes with its answer, so the list still starts with a question.
  while (sent.length > 0 && total > MAX_SENT_CHARACTERS) {
    for (const removed of sent.splice(0, 2)) total -= removed.content.length;
  }
  sent.push({ role: 'user', content: question });
  return sent;
}
