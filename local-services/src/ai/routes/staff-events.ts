// The staff chat's stream format (event: text | action | done), for any answer: its text a word at a time,
// then each action waiting for the user's confirmation, then done with the actions.
import type { StreamEvent } from '../stream/sse-writer.js';
import { wordDeltas } from './free-chat.js';

export interface StaffAction {
  id: string;
  tool: string;
  arguments: Record<string, unknown>;
  status: 'pending' | 'completed' | 'cancelled' | 'failed';
  expires_at: string;
  result: unknown;
}

export async function* staffChatEvents(answer: () => { text: string; actions: StaffAction[] }): AsyncGenerator<StreamEvent> {
  const reply = answer();
  for (const text of wordDeltas(reply.text)) yield { event: 'text', data: { text } };
  for (const action of reply.actions) yield { event: 'action', data: action };
  yield { event: 'done', data: { actions: reply.actions } };
}
