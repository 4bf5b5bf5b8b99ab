// What the free assistant answers: text, and where asked charts, record drafts and actions for the channel to
// offer (a channel shows an action for consent; it never runs by itself).
export interface AiChart {
  id: 'sales_trend' | 'financial_summary' | 'top_products' | 'inventory_status' | 'low_stock';
  type: 'line' | 'bar' | 'donut';
  unit: 'idr' | 'count';
  title: string;
  description: string;
  note: string;
  labels: string[];
  series: { name: string; values: number[] }[];
}

export interface AiDraft {
  kind: 'product' | 'expense' | 'sale';
  values: Record<string, unknown>;
}

export interface ProposedAction {
  tool: string;
  arguments: Record<string, unknown>;
}

export interface ReplyContext {
  generated_at: string;
  period_start: string;
  period_end: string;
}

export interface ReplyPart {
  text: string;
  charts?: AiChart[];
  drafts?: AiDraft[];
  actions?: ProposedAction[];
  context?: ReplyContext;
}

export interface AssistantReply {
  text: string;
  charts: AiChart[];
  drafts: AiDraft[];
  actions: ProposedAction[];
  context: ReplyContext | null;
  // The intents that answered, in order (for the request log and tests).
  intents: string[];
}

// The limits the answer pages accept: two charts, ten drafts, 30 labels a chart.
export const MAX_CHARTS = 2;
export const MAX_DRAFTS = 10;
export const MAX_CHART_LABELS = 30;
const MAX_LABEL = 200;

export function chart(spec: AiChart): AiChart | null {
  if (spec.labels.length === 0 || spec.labels.length > MAX_CHART_LABELS) return null;
  return {
    ...spec,
    labels: spec.labels.map((l) => l.slice(0, MAX_LABEL)),
    title: spec.title.slice(0, 120),
    description: spec.description.slice(0, 240),
  };
}

export function mergeParts(parts: { intent: string; part: ReplyPart }[]): AssistantReply {
  const charts: AiChart[] = [];
  for (const c of parts.flatMap((p) => p.part.charts ?? [])) {
    if (charts.length < MAX_CHARTS && !charts.some((k) => k.id === c.id)) charts.push(c);
  }
  return {
    text: parts.map((p) => p.part.text).join('\n\n'),
    charts,
    drafts: parts.flatMap((p) => p.part.drafts ?? []).slice(0, MAX_DRAFTS),
    actions: parts.flatMap((p) => p.part.actions ?? []),
    context: parts.find((p) => p.part.context)?.part.context ?? null,
    intents: parts.map((p) => p.intent),
  };
}
