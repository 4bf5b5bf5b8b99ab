// The review card of one record draft of an assistant answer (shown once the card lands; nothing until then).
import type { AiDraft } from './answerTypes';

export default function AiDraftReview(_props: { draft: AiDraft; storeId: string; storeName: string }) {
  return null;
}
