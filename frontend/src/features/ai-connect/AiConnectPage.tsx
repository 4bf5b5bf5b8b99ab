// The admin's assistant page: the store chat and the MCP connections as two tabs whose panels both stay
// mounted, so a running question, the conversation and an entered key survive a switch of tab.
import { useState } from 'react';
import { PageHeading } from '@/components/PageHeading';
import { useMediaQuery } from '@/lib/hooks/useMediaQuery';
import { StoreChatPanel } from './chat/StoreChatPanel';
import { McpConnectPanel } from './mcp/McpConnectPanel';
import { PageTabs, panelId, tabId } from './PageTabs';
import { PAGE_TABS, PAGE_TITLE, WIDE_SCREEN_QUERY, type AiConnectTab } from './pageTexts';

export default function AiConnectPage() {
  const [tab, setTab] = useState<AiConnectTab>('chat');
  const wide = useMediaQuery(WIDE_SCREEN_QUERY);
  const description = PAGE_TABS.find((entry) => entry.id === tab)!.description;
  const tabs = <PageTabs selected={tab} onSelect={setTab} />;
  return (
    <div className="relative flex h-full min-h-0 flex-col gap-3 p-3 md:p-4">
      <div className="flex items-start justify-between gap-4">
        <PageHeading title={PAGE_TITLE} description={description} />
        {wide && tabs}
      </div>
      {!wide && <div className="absolute top-3 right-3 z-20">{tabs}</div>}
      <div id={panelId('chat')} role="tabpanel" aria-labelledby={tabId('chat')} hidden={tab !== 'chat'} className="flex min-h-0 flex-1 flex-col">
        <StoreChatPanel active={tab === 'chat'} />
      </div>
      <div id={panelId('connect')} role="tabpanel" aria-labelledby={tabId('connect')} hidden={tab !== 'connect'} className="min-h-0 flex-1">
        <McpConnectPanel />
      </div>
    </div>
  );
}
