// How one printer feeds and cuts after a receipt (kept per printer on the device).

export type CutMode = 'none' | 'standard' | 'legacy';

export interface ReceiptSettings {
  feedLines: number;
  cutMode: CutMode;
}

export const MAX_FEED_LINES = 6;

export const defaultReceiptSettings: Readonly<ReceiptSettings> = Object.freeze({
  feedLines: 2,
  cutMode: 'none',
});

export function normalizeReceiptSettings(value: unknown): ReceiptSettings {
  const source: Record<string, unknown> = typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  const feed = source.feedLines;
  const cut = source.cutMode;
  return {
    feedLines:
      typeof feed === 'number' && Number.isInteger(feed) && feed >= 0 && feed <= MAX_FEED_LINES ? feed : defaultReceiptSettings.feedLines,
    cutMode: cut === 'standard' || cut === 'legacy' ? cut : 'none',
  };
}
