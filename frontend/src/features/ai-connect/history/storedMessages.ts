// Masking of key-like text and the kept form of messages. Until the full masking rules land, the user's own
// key is masked exactly and the lengths are cut as kept messages are.
import { validateAiCharts } from '../answers/answerChecks';
import type { AiChart, AiDraft } from '../answers/answerTypes';
import type { StoredChatMessage } from './historyTypes';

export const KEY_MASK = '[kunci API disembunyikan]';
export const MAX_KEPT_MESSAGES = 40;
export const MAX_USER_CONTENT = 4_000;
export const MAX_ASSISTANT_CONTENT = 12_100;

export function redactApiKeys(text: string, key?: string): string {
  const secret = key?.trim() ?? '';
  return secret ? text.split(secret).join(KEY_MASK) : text;
}

export interface KeepableMessage {
  role: 'user' | 'assistant';
  content: string;
  charts?: AiChart[];
  drafts?: AiDraft[];
  hadDrafts?: boolean;
}

export function toStoredMessages(messages: readonly KeepableMessage[], key?: string): StoredChatMessage[] {
  return messages.slice(-MAX_KEPT_MESSAGES).map((message) => {
    const limit = message.role === 'user' ? MAX_USER_CONTENT : MAX_ASSISTANT_CONTENT;
    const charts = validateAiCharts(message.charts ?? []);
    const kept: StoredChatMessage = { role: message.role, content: redactApiKeys(message.content, key).slice(0, limit) };
    if (charts.length) kept.charts = charts;
    if ((message.drafts?.length ?? 0) > 0 || message.hadDrafts) kept.hadDrafts = true;
    return kept;
  });
}
