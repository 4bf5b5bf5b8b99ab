// Placeholder rows of a list while its page or its rows load, shown from the first frame, so the main
// area is never blank on a slow machine.
export const SKELETON_ROWS = 6;

export function ListSkeleton({ label, rows = SKELETON_ROWS }: { label: string; rows?: number }) {
  return (
    <div role="status" aria-busy="true" className="flex flex-col gap-2 py-4">
      <span aria-label={label} className="sr-only">
        {label}
      </span>
      {Array.from({ length: rows }, (_, index) => (
        <div key={index} aria-hidden="true" data-skeleton-row className="h-10 w-full animate-pulse rounded-lg bg-surface-secondary" />
      ))}
    </div>
  );
}
