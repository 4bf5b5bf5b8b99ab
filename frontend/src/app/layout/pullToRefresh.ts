// Rules of the narrow layout's pull-to-refresh gesture, free of browser types.
export const PULL_TRIGGER_PX = 72;
export const PULL_MAX_PX = 110;
export const INDICATOR_MAX_PX = 72;
export const INDICATOR_REFRESHING_PX = 44;

export const PULL_TEXT = 'Tarik untuk memuat ulang';
export const RELEASE_TEXT = 'Lepas untuk memuat ulang';
export const REFRESHING_TEXT = 'Memuat ulang…';

export interface ScrollNode {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
  parentElement: ScrollNode | null;
  getAttribute(name: string): string | null;
}

// A pull arms only at the top of the container, outside dialogs and outside scrolled inner lists.
export function canArmPull(target: ScrollNode | null, container: ScrollNode, refreshing: boolean): boolean {
  if (refreshing || container.scrollTop > 0) return false;
  for (let node = target; node && node !== container; node = node.parentElement) {
    if (node.getAttribute('role') === 'dialog') return false;
    if (node.scrollHeight - node.clientHeight > 1 && node.scrollTop > 0) return false;
  }
  return true;
}

// The distance for a move from the start point, or null when the move is more sideways than down.
export function pullDistance(dx: number, dy: number): number | null {
  if (Math.abs(dx) > Math.abs(dy)) return null;
  return Math.min(PULL_MAX_PX, Math.max(0, dy));
}

export function releaseTriggers(distance: number): boolean {
  return distance >= PULL_TRIGGER_PX;
}

export function indicatorHeight(distance: number, refreshing: boolean): number {
  return refreshing ? INDICATOR_REFRESHING_PX : Math.min(distance, INDICATOR_MAX_PX);
}

export function indicatorText(distance: number, refreshing: boolean): string {
  if (refreshing) return REFRESHING_TEXT;
  return releaseTriggers(distance) ? RELEASE_TEXT : PULL_TEXT;
}
