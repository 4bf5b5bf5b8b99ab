// The "MCP" tab of "Asisten AI": connect ChatGPT or Codex, Cursor or Claude to the current store, and see
// and revoke the store's connections. Everything starts again when the store changes.
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { ConnectionsSection } from './parts/ConnectionsSection';
import { SetupSection } from './parts/SetupSection';
import { useMcpConnections } from './useMcpConnections';

function McpPanelView({ storeId, storeName }: { storeId: string | null; storeName: string }) {
  const mcp = useMcpConnections(storeId);
  return (
    <div className="grid h-full gap-4 overflow-y-auto lg:grid-cols-2">
      <SetupSection mcp={mcp} storeName={storeName} />
      <ConnectionsSection mcp={mcp} />
    </div>
  );
}

export function McpConnectPanel() {
  const { currentOrganization } = useOrganization();
  const storeId = currentOrganization?.id ?? null;
  return <McpPanelView key={storeId ?? ''} storeId={storeId} storeName={currentOrganization?.name ?? ''} />;
}

export default McpConnectPanel;
