// The history panel's width rules: the stored value, its bounds and the maximum the chat area leaves.
export const PANEL_WIDTH_KEY = 'lumaro.ai.history.width';
export const MIN_PANEL_WIDTH = 192;
export const MAX_PANEL_WIDTH = 420;
export const DEFAULT_PANEL_WIDTH = 224;
// The conversation keeps at least this much of the chat area beside the panel.
export const CHAT_AREA_RESERVE = 320;
export const KEY_STEP = 16;

type WidthStorage = Pick<Storage, 'getItem' | 'setItem'>;

const storage = (): WidthStorage | null => {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
};

export function readStoredWidth(from: WidthStorage | null = storage()): number {
  let text: string | null = null;
  try {
    text = from?.getItem(PANEL_WIDTH_KEY) ?? null;
  } catch {
    // A storage failure counts as no value.
  }
  const value = text === null || text.trim() === '' ? NaN : Number(text);
  return Number.isFinite(value) && value >= MIN_PANEL_WIDTH && value <= MAX_PANEL_WIDTH ? value : DEFAULT_PANEL_WIDTH;
}

export function storeWidth(width: number, to: WidthStorage | null = storage()): void {
  try {
    to?.setItem(PANEL_WIDTH_KEY, String(width));
  } catch {
    // The width is a convenience: without storage the default applies next time.
  }
}

export function panelMaxWidth(parentWidth: number | null): number {
  if (!parentWidth || parentWidth <= 0) return MAX_PANEL_WIDTH;
  return Math.min(MAX_PANEL_WIDTH, Math.max(MIN_PANEL_WIDTH, parentWidth - CHAT_AREA_RESERVE));
}

export const clampWidth = (value: number, max: number) => Math.round(Math.min(max, Math.max(MIN_PANEL_WIDTH, value)));
