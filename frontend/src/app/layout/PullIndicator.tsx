import { Spinner } from '@heroui/react';
import { LuArrowDown } from 'react-icons/lu';
import { indicatorHeight, indicatorText, releaseTriggers } from './pullToRefresh';

export function PullIndicator({ distance, refreshing }: { distance: number; refreshing: boolean }) {
  if (distance <= 0 && !refreshing) return null;
  return (
    <div
      role="status"
      aria-live="polite"
      className="flex items-center justify-center gap-2 overflow-hidden text-xs font-semibold text-muted"
      style={{ height: indicatorHeight(distance, refreshing) }}
    >
      {refreshing ? (
        <Spinner size="sm" />
      ) : (
        <LuArrowDown
          aria-hidden="true"
          className={releaseTriggers(distance) ? 'rotate-180 transition-transform' : 'transition-transform'}
        />
      )}
      {indicatorText(distance, refreshing)}
    </div>
  );
}
