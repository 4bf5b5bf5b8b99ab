// The "MCP" tab of the assistant page: outside AI apps connected to the store (nothing is shown until it lands).
export function McpConnectPanel() {
  return null;
}

export default McpConnectPanel;
