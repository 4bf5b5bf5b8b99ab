// What the staff chat accepts from the AI service: messages and actions of the right shape, nothing else.
import type { AiAction, StaffMessage } from './staffChatModel';

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

export function readAction(value: unknown): AiAction | null {
  if (!isRecord(value)) return null;
  const { id, tool, status, expires_at } = value;
  if (typeof id !== 'string' || typeof tool !== 'string' || typeof status !== 'string' || typeof expires_at !== 'string') return null;
  return { id, tool, status, expires_at, arguments: isRecord(value.arguments) ? value.arguments : {}, result: value.result };
}

export const readActions = (value: unknown): AiAction[] =>
  Array.isArray(value) ? value.map(readAction).filter((a): a is AiAction => a !== null) : [];

export const readMessages = (value: unknown): StaffMessage[] =>
  Array.isArray(value)
    ? value
        .filter((m) => isRecord(m) && (m.role === 'user' || m.role === 'assistant') && typeof m.content === 'string')
        .map((m) => ({ role: m.role, content: m.content }) as StaffMessage)
    : [];

export interface ConversationEntry {
  id: string;
  updated_at: string;
}

export const readConversations = (value: unknown): ConversationEntry[] =>
  isRecord(value) && Array.isArray(value.conversations)
    ? value.conversations
        .filter((c): c is ConversationEntry => isRecord(c) && typeof c.id === 'string')
        .map((c) => ({ id: c.id, updated_at: String(c.updated_at ?? '') }))
    : [];

// The fields a confirmation answer may change; the action keeps its id and tool.
export function confirmedFields(value: unknown): Partial<AiAction> {
  if (!isRecord(value)) return {};
  return {
    ...(typeof value.status === 'string' ? { status: value.status } : {}),
    ...('result' in value ? { result: value.result } : {}),
    ...(isRecord(value.arguments) ? { arguments: value.arguments } : {}),
    ...(typeof value.expires_at === 'string' ? { expires_at: value.expires_at } : {}),
  };
}
