// A stand-in of the history endpoints for the hook's tests: versions raised by saves only, 409 on another
// version, and answers the test can hold back and release in the order it chooses.
import { ChatHistoryError } from './historyRecord';
import type { ChatHistoryRecord } from './historyTypes';
import type { StoredChatMessage } from './historyTypes';

type Kind = 'list' | 'get' | 'save' | 'delete';

interface Held {
  kind: Kind;
  release: () => void;
  fail: (error: unknown) => void;
}

export interface ServiceRecord {
  title: string;
  updatedAt: number;
  version: number;
  messages: StoredChatMessage[];
}

export function fakeHistoryService() {
  const records = new Map<string, ServiceRecord>();
  const holds = new Set<Kind>();
  const held: Held[] = [];
  const failures: Partial<Record<Kind, number>> = {};
  const calls: { kind: Kind; id?: string; version?: number; scope: string }[] = [];
  let clock = 1_000;

  async function gate(kind: Kind) {
    if (failures[kind] !== undefined) {
      const status = failures[kind]!;
      delete failures[kind];
      throw new ChatHistoryError(status);
    }
    if (!holds.has(kind)) return;
    await new Promise<void>((release, fail) => held.push({ kind, release, fail }));
  }
  const entry = (scope: string, id: string, r: ServiceRecord, withMessages: boolean): ChatHistoryRecord => ({
    id,
    scope,
    title: r.title,
    updatedAt: r.updatedAt,
    version: r.version,
    messages: withMessages ? r.messages : [],
  });

  // Another device's save, straight into the service.
  function write(id: string, messages: StoredChatMessage[]): ServiceRecord {
    const before = records.get(id);
    const record = { title: messages[0]?.content ?? '', updatedAt: ++clock, version: (before?.version ?? 0) + 1, messages };
    records.set(id, record);
    return record;
  }

  return {
    records,
    calls,
    write,
    hold: (kind: Kind) => holds.add(kind),
    unhold: (kind: Kind) => holds.delete(kind),
    failNext: (kind: Kind, status: number) => {
      failures[kind] = status;
    },
    heldCount: (kind: Kind) => held.filter((h) => h.kind === kind).length,
    // Releases the oldest held answer of that kind.
    release(kind: Kind, error?: unknown) {
      const index = held.findIndex((h) => h.kind === kind);
      if (index < 0) throw new Error(`no held ${kind}`);
      const [one] = held.splice(index, 1);
      if (error) one.fail(error);
      else one.release();
    },
    client: {
      async listHistory(scope: string): Promise<ChatHistoryRecord[]> {
        calls.push({ kind: 'list', scope });
        // The answer is read when the request is made; held, it arrives later as it was.
        const answer = [...records].map(([id, r]) => entry(scope, id, r, false));
        await gate('list');
        return answer;
      },
      async getHistory(scope: string, id: string): Promise<ChatHistoryRecord> {
        calls.push({ kind: 'get', id, scope });
        await gate('get');
        const r = records.get(id);
        if (!r) throw new ChatHistoryError(404);
        return entry(scope, id, r, true);
      },
      async saveHistory(scope: string, id: string, version: number, messages: StoredChatMessage[]): Promise<ChatHistoryRecord> {
        calls.push({ kind: 'save', id, version, scope });
        await gate('save');
        if (version !== (records.get(id)?.version ?? 0)) throw new ChatHistoryError(409);
        return entry(scope, id, write(id, messages), true);
      },
      async deleteHistory(scope: string, id: string): Promise<void> {
        calls.push({ kind: 'delete', id, scope });
        await gate('delete');
        records.delete(id);
      },
    },
  };
}
