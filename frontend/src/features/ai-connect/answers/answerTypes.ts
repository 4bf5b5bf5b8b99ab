// The shapes of the charts and record drafts that an answer of the store chat may carry.
export type { AiChart, AiChartId, AiChartSeries } from './chartModel';
export type { AiDraft } from './draftModel';
