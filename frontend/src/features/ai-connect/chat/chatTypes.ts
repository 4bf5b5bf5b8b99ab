// The store chat's messages in page memory.
import type { AiChart, AiDraft } from '../answers/answerTypes';

export interface StoreChatMessage {
  role: 'user' | 'assistant';
  content: string;
  // Names of the attachments sent with a question in this page session.
  files?: string[];
  charts?: AiChart[];
  // Drafts of an answer received in this page session; never kept in history.
  drafts?: AiDraft[];
  // A message opened from history that once carried drafts.
  hadDrafts?: boolean;
}
