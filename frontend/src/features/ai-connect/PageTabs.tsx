// The tab list of the assistant page; the panels themselves stay mounted, so only the selection lives here.
import { useRef, type KeyboardEvent } from 'react';
import { PAGE_TABS, TAB_LIST_LABEL, type AiConnectTab } from './pageTexts';

export const tabId = (tab: AiConnectTab) => `ai-connect-tab-${tab}`;
export const panelId = (tab: AiConnectTab) => `ai-connect-panel-${tab}`;

export function PageTabs({ selected, onSelect, className }: { selected: AiConnectTab; onSelect(tab: AiConnectTab): void; className?: string }) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const onKeyDown = (event: KeyboardEvent, index: number) => {
    const step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
    if (!step) return;
    event.preventDefault();
    const next = (index + step + PAGE_TABS.length) % PAGE_TABS.length;
    onSelect(PAGE_TABS[next].id);
    buttons.current[next]?.focus();
  };
  return (
    <div role="tablist" aria-label={TAB_LIST_LABEL} className={`inline-flex rounded-full border border-separator bg-surface p-1 shadow-sm ${className ?? ''}`}>
      {PAGE_TABS.map((tab, index) => {
        const active = tab.id === selected;
        return (
          <button
            key={tab.id}
            ref={(node) => {
              buttons.current[index] = node;
            }}
            type="button"
            role="tab"
            id={tabId(tab.id)}
            aria-selected={active}
            aria-controls={panelId(tab.id)}
            tabIndex={active ? 0 : -1}
            onClick={() => onSelect(tab.id)}
            onKeyDown={(event) => onKeyDown(event, index)}
            className={`rounded-full px-3 py-1 text-sm font-medium whitespace-nowrap ${active ? 'bg-accent text-accent-foreground' : 'text-muted hover:text-foreground'}`}
          >
            {tab.label}
          </button>
        );
      })}
    </div>
  );
}
