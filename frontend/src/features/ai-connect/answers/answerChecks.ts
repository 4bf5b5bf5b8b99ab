// What the chat accepts of an answer's charts and drafts. Until the strict field-by-field checks land,
// only the shape's outline and the counts are held to.
import type { AiChart, AiDraft } from './answerTypes';

export const MAX_CHARTS = 2;
export const MAX_DRAFTS = 10;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

export function validateAiCharts(value: unknown): AiChart[] {
  if (!Array.isArray(value)) return [];
  return value.filter((chart): chart is AiChart => isObject(chart) && typeof chart.id === 'string' && Array.isArray(chart.series)).slice(0, MAX_CHARTS);
}

export function normalizeAiDrafts(value: unknown): AiDraft[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((draft): draft is AiDraft => isObject(draft) && ['product', 'expense', 'sale'].includes(draft.kind as string) && isObject(draft.values))
    .slice(0, MAX_DRAFTS);
}
