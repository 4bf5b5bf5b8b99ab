// What the chat accepts of an answer's charts and drafts: the strict checks of the chart and draft readers.
export { MAX_ANSWER_CHARTS as MAX_CHARTS, validateAiCharts } from './chartModel';
export { MAX_ANSWER_DRAFTS as MAX_DRAFTS, normalizeAiDrafts } from './draftModel';
