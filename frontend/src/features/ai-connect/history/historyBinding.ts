// What one binding of the history to a scope keeps outside React state: versions, pending copies, conflicts,
// deleted ids, the one save queue and the load number that makes older list answers void.
import type { ChatHistoryRecord } from './historyTypes';

export interface HistoryBinding {
  scope: string;
  live: boolean;
  controller: AbortController;
  // The version of the copy each record here is based on (from its last get or save), never a list's.
  knownVersions: Map<string, number>;
  deleted: Set<string>;
  pending: Map<string, ChatHistoryRecord>;
  conflicts: Set<string>;
  queue: Promise<void>;
  loadNumber: number;
}

export function newHistoryBinding(scope: string): HistoryBinding {
  return {
    scope,
    live: true,
    controller: new AbortController(),
    knownVersions: new Map(),
    deleted: new Set(),
    pending: new Map(),
    conflicts: new Set(),
    queue: Promise.resolve(),
    loadNumber: 0,
  };
}

// Resolves once no save is queued or running, including saves queued while it waited.
export async function drainQueue(binding: HistoryBinding): Promise<void> {
  for (;;) {
    const queue = binding.queue;
    await queue;
    if (queue === binding.queue) return;
  }
}

// The list after a list answer: records deleted here stay out, a shown copy of the same version keeps its
// messages, and pending records win over the service's copy.
export function listAfterLoad(
  shown: readonly ChatHistoryRecord[],
  answer: readonly ChatHistoryRecord[],
  binding: HistoryBinding,
): ChatHistoryRecord[] {
  const kept = answer
    .filter((entry) => !binding.deleted.has(entry.id))
    .map((entry) => shown.find((s) => s.id === entry.id && s.version === entry.version) ?? entry);
  return [...kept, ...binding.pending.values()];
}
