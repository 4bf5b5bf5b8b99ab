// The kept form of a store chat's messages: masked, cut to their limits, charts checked again, drafts only as a mark.
import { type AiChart, validateAiCharts } from '../answers/chartModel';
import { isPlainObject } from '../answers/answerValues';
import type { StoredChatMessage } from './historyTypes';
import { redactApiKeys } from './redactApiKeys';

export { redactApiKeys } from './redactApiKeys';

export const MAX_STORED_MESSAGES = 40;
export const MAX_USER_CONTENT = 4_000;
export const MAX_ASSISTANT_CONTENT = 12_100;
const CHART_TEXT_LIMITS = { title: 120, description: 240, note: 500, label: 200, seriesName: 80 };

export type ChatRole = StoredChatMessage['role'];

// What the chat hands over; attachments' names and the drafts themselves are never kept.
export interface KeepableChatMessage {
  role: ChatRole;
  content: string;
  charts?: unknown;
  drafts?: readonly unknown[];
  hadDrafts?: boolean;
}

const contentLimit = (role: ChatRole) => (role === 'user' ? MAX_USER_CONTENT : MAX_ASSISTANT_CONTENT);

function keptChart(chart: AiChart, key: string | undefined): AiChart {
  const mask = (text: string, limit: number) => redactApiKeys(text, key).slice(0, limit);
  return {
    ...chart,
    title: mask(chart.title, CHART_TEXT_LIMITS.title),
    description: mask(chart.description, CHART_TEXT_LIMITS.description),
    note: mask(chart.note, CHART_TEXT_LIMITS.note),
    labels: chart.labels.map((label) => mask(label, CHART_TEXT_LIMITS.label)),
    series: chart.series.map((series) => ({ name: mask(series.name, CHART_TEXT_LIMITS.seriesName), values: [...series.values] })),
  };
}

export function toStoredMessages(messages: readonly KeepableChatMessage[], key?: string): StoredChatMessage[] {
  return messages.slice(-MAX_STORED_MESSAGES).map((message) => {
    const kept: StoredChatMessage = {
      role: message.role,
      content: redactApiKeys(message.content, key).slice(0, contentLimit(message.role)),
    };
    const charts = validateAiCharts(message.charts).map((chart) => keptChart(chart, key));
    if (charts.length > 0) kept.charts = charts;
    if ((message.drafts?.length ?? 0) > 0 || message.hadDrafts === true) kept.hadDrafts = true;
    return kept;
  });
}

const ALLOWED_KEYS = new Set(['role', 'content', 'charts', 'hadDrafts']);

function isStoredEntry(entry: unknown, index: number): entry is KeepableChatMessage {
  if (!isPlainObject(entry)) return false;
  if (!Object.keys(entry).every((name) => ALLOWED_KEYS.has(name))) return false;
  const role: ChatRole = index % 2 === 0 ? 'user' : 'assistant';
  if (entry.role !== role) return false;
  const { content, hadDrafts, charts } = entry;
  if (typeof content !== 'string' || content.trim() === '' || content.length > contentLimit(role)) return false;
  if (hadDrafts !== undefined && typeof hadDrafts !== 'boolean') return false;
  // Every chart must survive the check: a dropped one means the record is not what this page wrote.
  if (charts !== undefined && (!Array.isArray(charts) || validateAiCharts(charts).length !== charts.length)) return false;
  return true;
}

// The messages of a record from the service, or null when they are not whole question-and-answer pairs of the
// kept form. What comes back is masked again: the service's copy is not trusted to be clean.
export function parseStoredMessages(value: unknown): StoredChatMessage[] | null {
  if (!Array.isArray(value) || value.length < 2 || value.length > MAX_STORED_MESSAGES || value.length % 2 !== 0) return null;
  if (!value.every((entry, index) => isStoredEntry(entry, index))) return null;
  return toStoredMessages(value as KeepableChatMessage[]);
}
