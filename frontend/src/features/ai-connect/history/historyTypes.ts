// The kept form of the store chat's messages and records, per user and store.
import type { AiChart } from '../answers/answerTypes';

export interface StoredChatMessage {
  role: 'user' | 'assistant';
  content: string;
  charts?: AiChart[];
  hadDrafts?: true;
}

export interface ChatHistoryRecord {
  id: string;
  scope: string;
  title: string;
  updatedAt: number;
  version?: number;
  messages: StoredChatMessage[];
}

// The owner and store of every history operation: the JSON text of [user id, store id].
export const historyScope = (userId: string, storeId: string | null | undefined) => JSON.stringify([userId, storeId ?? '']);
