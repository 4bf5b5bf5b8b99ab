// The remote AI service, its MCP server and its OAuth server: the local-first router hands their requests
// straight to the platform's fetch. Their answers are conversations, history records, keys and consent tickets,
// none of which may be kept on the device or answered from it, and their streamed bodies run for minutes.
const NETWORK_ONLY_SEGMENTS = new Set(['ai', 'ai-chat', 'ai-connect', 'oauth', 'mcp']);

// Whole first segments only: "/ai-chat/history" is the AI service's, "/aims" would not be.
export function isNetworkOnlyPath(path: string): boolean {
  return NETWORK_ONLY_SEGMENTS.has(path.split('/')[1] ?? '');
}
