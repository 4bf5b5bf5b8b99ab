// The chart and draft cards as an answer places them: each chunk loads when an answer first needs it, with its
// placeholder meanwhile, and a chunk that fails to load shows nothing rather than taking the chat down.
import { lazy, Suspense } from 'react';
import { AnswerBoundary } from './AnswerBoundary';
import type { AiDraftReviewProps } from './AiDraftReview';
import type { AiResponseChartProps } from './AiResponseChart';

export const CHART_LOADING_TEXT = 'Memuat grafik…';
export const DRAFT_LOADING_TEXT = 'Memuat draf…';

const LazyChart = lazy(() => import('./AiResponseChart'));
const LazyDraft = lazy(() => import('./AiDraftReview'));

export function AnswerChart(props: AiResponseChartProps) {
  return (
    <AnswerBoundary>
      <Suspense fallback={<p className="text-sm text-muted">{CHART_LOADING_TEXT}</p>}>
        <LazyChart {...props} />
      </Suspense>
    </AnswerBoundary>
  );
}

export function AnswerDraft(props: AiDraftReviewProps) {
  return (
    <AnswerBoundary>
      <Suspense fallback={<p className="text-sm text-muted">{DRAFT_LOADING_TEXT}</p>}>
        <LazyDraft {...props} />
      </Suspense>
    </AnswerBoundary>
  );
}
