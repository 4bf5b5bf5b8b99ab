// The shape of one intent of the free assistant, and the question it reads.
import { boundsOf, callAiTool, type Period, type ToolContext } from '../tools/index.js';
import type { ReplyContext, ReplyPart } from './reply.js';
import { readPeriod, type PeriodSlot } from './slots.js';

export interface Question {
  raw: string;
  // normalizeText(raw)
  text: string;
  ctx: ToolContext;
  period: PeriodSlot;
}

export interface Intent {
  name: string;
  // An exclusive intent answers alone (a change, a print, a refusal): nothing else is added to it.
  exclusive?: boolean;
  match(q: Question): boolean;
  answer(q: Question): ReplyPart;
}

// A read tool's answer; its refusal text becomes the answer's own text.
export class AnswerText extends Error {}

export function readTool<T>(q: Question, name: string, input: unknown = {}): T {
  const result = callAiTool(q.ctx, name, input);
  if (!result.ok) throw new AnswerText(result.error);
  return result.value as T;
}

export function questionOf(raw: string, text: string, ctx: ToolContext): Question {
  return { raw, text, ctx, period: readPeriod(text, ctx.now) };
}

// The period the question names, else the given default; a refused period is said as the answer.
export function periodFor(q: Question, fallback: Period): Period {
  if (q.period && !q.period.ok) throw new AnswerText(q.period.error);
  return q.period?.ok ? q.period.period : fallback;
}

export function contextOf(q: Question, period: Period): ReplyContext {
  const bounds = boundsOf(period);
  return { generated_at: q.ctx.now.toISOString(), period_start: bounds.start, period_end: bounds.end };
}
