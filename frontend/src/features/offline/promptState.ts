// When the sync dialog opens by itself: once the API is back, and once per connection and store while
// changes wait.
import { RECONNECTED_NOTICE } from './offlineTexts';

export interface PromptInput {
  wasConnected: boolean;
  connected: boolean;
  forceOffline: boolean;
  pending: number;
  busy: boolean;
  prompted: boolean;
}

export interface PromptStep {
  notice: string | null;
  open: boolean;
  prompted: boolean;
}

export function nextPrompt(input: PromptInput): PromptStep {
  let notice: string | null = null;
  let open = false;
  let prompted = input.prompted;
  if (!input.wasConnected && input.connected) {
    notice = RECONNECTED_NOTICE;
    if (!input.forceOffline && !input.busy) open = true;
  }
  if (!input.connected || input.forceOffline) prompted = false;
  else if (input.pending > 0 && !prompted && !input.busy) {
    prompted = true;
    open = true;
  }
  return { notice, open, prompted };
}
