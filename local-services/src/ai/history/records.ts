// The store chat's history records per owner and store, on the stand-in's own table: versions that change only
// on an accepted save, a save that names a version other than the current one refused, at most 30 chats kept.
import type Database from 'better-sqlite3';
import { z } from 'zod';

export const MAX_CHATS = 30;
export const MAX_MESSAGES = 40;
export const MAX_TITLE = 120;
export const MAX_USER_CONTENT = 4_000;
export const MAX_ASSISTANT_CONTENT = 12_100;
const MAX_CHARTS = 2;

const message = z
  .object({
    role: z.enum(['user', 'assistant']),
    content: z.string().min(1),
    // The page checks each chart strictly when it reads the record; here only their count is bounded.
    charts: z.array(z.record(z.string(), z.unknown())).min(1).max(MAX_CHARTS).optional(),
    hadDrafts: z.literal(true).optional(),
  })
  .strict();

export const storedMessages = z
  .array(message)
  .min(2)
  .max(MAX_MESSAGES)
  .refine((list) => list.length % 2 === 0, 'pairs')
  .refine((list) => list.every((m, i) => m.role === (i % 2 === 0 ? 'user' : 'assistant')), 'roles')
  .refine(
    (list) => list.every((m) => m.content.trim() !== '' && m.content.length <= (m.role === 'user' ? MAX_USER_CONTENT : MAX_ASSISTANT_CONTENT)),
    'content',
  );

export type StoredMessage = z.infer<typeof message>;

export const saveBody = z.object({
  version: z.number().int().min(0),
  messages: storedMessages,
  importOnly: z.literal(true).optional(),
  updatedAt: z.number().finite().optional(),
});

export interface HistoryEntry {
  id: string;
  title: string;
  updatedAt: number;
  version: number;
}
export interface HistoryRecord extends HistoryEntry {
  messages: StoredMessage[];
}

export type SaveOutcome = { kind: 'saved'; record: HistoryRecord } | { kind: 'conflict' } | { kind: 'not-imported' };

interface Row {
  id: string;
  title: string;
  updated_at: number;
  version: number;
  messages: string;
}

const entryOf = (row: Row): HistoryEntry => ({ id: row.id, title: row.title, updatedAt: row.updated_at, version: row.version });

// The title is the service's: the first user message, on one line, cut to its limit.
export function titleOf(messages: StoredMessage[]): string {
  const first = messages.find((m) => m.role === 'user')?.content ?? '';
  return first.replace(/\s+/g, ' ').trim().slice(0, MAX_TITLE) || 'Percakapan';
}

export class ChatHistoryRecords {
  constructor(private readonly db: Database.Database) {}

  list(owner: string, storeId: string): HistoryEntry[] {
    const rows = this.db
      .prepare(
        `SELECT id, title, updated_at, version, '' AS messages FROM ai_chat_history
         WHERE owner_id = ? AND organization_id = ? ORDER BY updated_at DESC, id LIMIT ?`,
      )
      .all(owner, storeId, MAX_CHATS) as Row[];
    return rows.map(entryOf);
  }

  find(owner: string, storeId: string, id: string): HistoryRecord | null {
    const row = this.db
      .prepare('SELECT id, title, updated_at, version, messages FROM ai_chat_history WHERE owner_id = ? AND organization_id = ? AND id = ?')
      .get(owner, storeId, id) as Row | undefined;
    return row ? { ...entryOf(row), messages: JSON.parse(row.messages) as StoredMessage[] } : null;
  }

  // One transaction: the version read, compared and raised with no other save in between.
  save(owner: string, storeId: string, id: string, body: z.infer<typeof saveBody>, now: number): SaveOutcome {
    return this.db.transaction((): SaveOutcome => {
      const current = this.find(owner, storeId, id);
      if (body.importOnly && current) return { kind: 'not-imported' };
      if (body.version !== (current?.version ?? 0)) return { kind: 'conflict' };
      const record: HistoryRecord = {
        id,
        title: titleOf(body.messages),
        updatedAt: body.importOnly && body.updatedAt !== undefined ? body.updatedAt : now,
        version: (current?.version ?? 0) + 1,
        messages: body.messages,
      };
      this.db
        .prepare(
          `INSERT INTO ai_chat_history (owner_id, organization_id, id, title, updated_at, version, messages)
           VALUES (?, ?, ?, ?, ?, ?, ?)
           ON CONFLICT (owner_id, organization_id, id) DO UPDATE SET
             title = excluded.title, updated_at = excluded.updated_at, version = excluded.version, messages = excluded.messages`,
        )
        .run(owner, storeId, id, record.title, record.updatedAt, record.version, JSON.stringify(record.messages));
      // Past the cap the oldest chats of this owner and store go.
      this.db
        .prepare(
          `DELETE FROM ai_chat_history WHERE owner_id = ? AND organization_id = ? AND id NOT IN (
             SELECT id FROM ai_chat_history WHERE owner_id = ? AND organization_id = ? ORDER BY updated_at DESC, id LIMIT ?)`,
        )
        .run(owner, storeId, owner, storeId, MAX_CHATS);
      return { kind: 'saved', record };
    })();
  }

  remove(owner: string, storeId: string, id: string): boolean {
    return this.db.prepare('DELETE FROM ai_chat_history WHERE owner_id = ? AND organization_id = ? AND id = ?').run(owner, storeId, id).changes > 0;
  }
}
