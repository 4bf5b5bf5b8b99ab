// The line of a running question's progress; until answer text arrives, three dots bounce one after another.
import { CHAT_PHASE_TEXTS, type ChatPhase } from '../chatPhases';

export function ChatPhaseStatus({ phase, hasText }: { phase: ChatPhase; hasText: boolean }) {
  return (
    <p className="flex items-center gap-2 text-xs text-muted" role="status">
      {!hasText && (
        <span className="store-chat-dots" aria-hidden="true">
          <span />
          <span />
          <span />
        </span>
      )}
      {CHAT_PHASE_TEXTS[phase]}
    </p>
  );
}
