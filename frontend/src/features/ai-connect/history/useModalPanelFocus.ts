// The narrow screen's history panel as a modal: the focus moves in when it opens, Escape closes it, Tab stays
// among its buttons, and the focus goes back where it was when it closes.
import { type RefObject, useEffect } from 'react';
import { OPEN_PANEL_LABEL } from './historyTexts';

const enabledButtons = (root: HTMLElement) => [...root.querySelectorAll<HTMLButtonElement>('button:not([disabled])')];

export function useModalPanelFocus(active: boolean, panelRef: RefObject<HTMLElement | null>, close: () => void): void {
  useEffect(() => {
    if (!active) return;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const panel = panelRef.current;
    if (panel) enabledButtons(panel)[0]?.focus();
    const onKey = (event: KeyboardEvent) => {
      const root = panelRef.current;
      if (!root) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
        return;
      }
      if (event.key !== 'Tab') return;
      const buttons = enabledButtons(root);
      if (buttons.length === 0) return;
      const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
      const next = event.shiftKey ? (at <= 0 ? buttons.length - 1 : at - 1) : at === buttons.length - 1 ? 0 : at + 1;
      event.preventDefault();
      buttons[next].focus();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      const fallback = () => document.querySelector<HTMLElement>(`button[aria-label="${OPEN_PANEL_LABEL}"]`);
      // The panel is gone by the next frame; only then can the element behind it take the focus.
      requestAnimationFrame(() => {
        const target = before && before.isConnected && before !== document.body ? before : fallback();
        target?.focus();
      });
    };
  }, [active, panelRef, close]);
}
