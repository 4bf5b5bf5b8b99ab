// The kept form of the store chat's messages and records, per user and store.
import type { AiChart } from '../answers/chartModel';

export interface StoredChatMessage {
  role: 'user' | 'assistant';
  content: string;
  charts?: AiChart[];
  hadDrafts?: true;
}

export interface ChatHistoryRecord {
  id: string;
  // The owner and store; kept on the device only, never sent.
  scope: string;
  title: string;
  updatedAt: number;
  // The service's version; absent until the service has acknowledged the record.
  version?: number;
  messages: StoredChatMessage[];
}

// The owner and store of every history operation: the JSON text of [user id, store id].
export const historyScope = (userId: string, storeId: string | null | undefined) => JSON.stringify([userId, storeId ?? '']);
