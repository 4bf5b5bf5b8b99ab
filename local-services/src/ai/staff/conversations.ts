// The staff chat's conversations and the actions proposed in them, kept per user and store in memory.
// An action runs at most once: its status leaves "pending" before the tool is called.
import { randomUUID } from 'node:crypto';
import type { StaffAction } from '../routes/staff-events.js';

// How long a proposed action waits for the user's confirmation.
export const ACTION_LIFETIME_MS = 10 * 60_000;

export interface StaffMessage {
  role: 'user' | 'assistant';
  content: string;
}

export interface StaffConversation {
  id: string;
  userId: string;
  organizationId: string;
  updatedAt: string;
  messages: StaffMessage[];
  actions: StaffAction[];
}

// A chat request by its id: a repeated id is answered with the first one's status, never answered again.
export type ChatRun = 'running' | 'complete';

export class StaffConversations {
  private readonly conversations = new Map<string, StaffConversation>();
  private readonly chats = new Map<string, { userId: string; run: ChatRun }>();
  // Chat requests of each user (their times), for the rate limit.
  private readonly recent = new Map<string, number[]>();
  // A shorter wait for one user's next actions, set by tests: the clock is shared by tests running side by side.
  private readonly lifetimes = new Map<string, number>();

  create(userId: string, organizationId: string, now: Date): StaffConversation {
    const conversation = { id: randomUUID(), userId, organizationId, updatedAt: now.toISOString(), messages: [], actions: [] };
    this.conversations.set(conversation.id, conversation);
    return conversation;
  }

  // Only the owner's own conversation in that store; anything else is "not found".
  find(id: string, userId: string, organizationId?: string): StaffConversation | null {
    const conversation = this.conversations.get(id);
    if (!conversation || conversation.userId !== userId) return null;
    if (organizationId !== undefined && conversation.organizationId !== organizationId) return null;
    return conversation;
  }

  list(userId: string, organizationId: string): StaffConversation[] {
    return [...this.conversations.values()]
      .filter((c) => c.userId === userId && c.organizationId === organizationId)
      .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt));
  }

  propose(conversation: StaffConversation, tool: string, args: Record<string, unknown>, now: Date): StaffAction {
    const action: StaffAction = {
      id: randomUUID(),
      tool,
      arguments: { ...args, idempotency_key: randomUUID() },
      status: 'pending',
      expires_at: new Date(now.getTime() + (this.lifetimes.get(conversation.userId) ?? ACTION_LIFETIME_MS)).toISOString(),
      result: null,
    };
    conversation.actions.push(action);
    return action;
  }

  findAction(id: string, userId: string): { action: StaffAction; conversation: StaffConversation } | null {
    for (const conversation of this.conversations.values()) {
      if (conversation.userId !== userId) continue;
      const action = conversation.actions.find((a) => a.id === id);
      if (action) return { action, conversation };
    }
    return null;
  }

  chatRun(id: string, userId: string): ChatRun | null | 'foreign' {
    const known = this.chats.get(id);
    if (!known) return null;
    return known.userId === userId ? known.run : 'foreign';
  }

  setChatRun(id: string, userId: string, run: ChatRun): void {
    this.chats.set(id, { userId, run });
  }

  // Counts this request; false when the user already sent `limit` within the window.
  admit(userId: string, now: Date, limit: number, windowMs: number): boolean {
    const times = (this.recent.get(userId) ?? []).filter((t) => now.getTime() - t < windowMs);
    if (times.length >= limit) {
      this.recent.set(userId, times);
      return false;
    }
    times.push(now.getTime());
    this.recent.set(userId, times);
    return true;
  }

  setLifetime(userId: string, ms: number): void {
    this.lifetimes.set(userId, ms);
  }

  clear(): void {
    this.conversations.clear();
    this.chats.clear();
    this.recent.clear();
    this.lifetimes.clear();
  }
}
