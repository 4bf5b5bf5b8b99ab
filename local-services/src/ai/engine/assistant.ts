// The free assistant: a question in, an answer from the shop's data out, through ordered intents. Deterministic:
// the same data, question and clock give the same answer.
import type { ToolContext } from '../tools/index.js';
import {
  adjustStock,
  greeting,
  helpText,
  printReport,
  saleDraft,
  saveDiscount,
  saveExpense,
  saveProduct,
  saveVariation,
  unsupported,
} from './action-intents.js';
import { AnswerText, questionOf, type Intent } from './intent.js';
import { normalizeText } from './normalize.js';
import { advice, finance, lowStock, priceLookup, sales, storeName, topProducts } from './read-intents.js';
import { mergeParts, type AssistantReply, type ReplyPart } from './reply.js';

export type { AssistantReply } from './reply.js';

// Order matters: a refusal before anything, changes before the reads whose words they share ("stok", "harga"),
// advice before the plain sales figures it already covers.
export const INTENTS: Intent[] = [
  unsupported,
  printReport,
  saleDraft,
  saveVariation,
  saveDiscount,
  saveExpense,
  saveProduct,
  saleDraft,
  adjustStock,
  greeting,
  storeName,
  advice,
  lowStock,
  priceLookup,
  topProducts,
  finance,
  sales,
];

// The intents that already cover another's answer.
const COVERS: Record<string, string[]> = { advice: ['sales', 'top_products'], top_products: ['sales'] };

export const MAX_QUESTION = 4_000;

export function answerQuestion(raw: string, ctx: ToolContext): AssistantReply {
  const text = normalizeText(raw.slice(0, MAX_QUESTION));
  const question = questionOf(raw, text, ctx);
  const matched = INTENTS.filter((intent) => intent.match(question));
  const exclusive = matched.find((intent) => intent.exclusive);
  const chosen = exclusive ? [exclusive] : matched.filter((i, _, all) => !all.some((o) => COVERS[o.name]?.includes(i.name)));
  if (chosen.length === 0) return mergeParts([{ intent: 'unknown', part: { text: helpText(question) } }]);
  const parts = chosen.map((intent) => {
    let part: ReplyPart;
    try {
      part = intent.answer(question);
    } catch (error) {
      if (!(error instanceof AnswerText)) throw error;
      part = { text: error.message };
    }
    return { intent: intent.name, part };
  });
  return mergeParts(parts);
}
