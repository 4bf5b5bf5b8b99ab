// One MCP server for one request of one connection: it lists the tools the connection's scope allows and
// runs them through the tool layer, recording each call as the connection's activity.
import { Server } from '@modelcontextprotocol/sdk/server/index.js';
import { CallToolRequestSchema, ListToolsRequestSchema, type CallToolResult } from '@modelcontextprotocol/sdk/types.js';
import type Database from 'better-sqlite3';
import { aiTools, callAiTool, toolJsonSchema, type AiTool } from '../tools/index.js';
import type { AiConnectGrants, AiConnectionRecord } from '../oauth/grants.js';
import { grantsWrite } from '../oauth/scopes.js';

export const MCP_SERVER_INFO = { name: 'lumaro', version: '1.0.0' };

export const toolNotOffered = (name: string) => `Alat "${name}" tidak tersedia untuk koneksi ini. Perubahan dan cetak memerlukan izin lumaro:write.`;

export interface ToolServerDeps {
  db: Database.Database;
  grants: AiConnectGrants;
  // The shop's "now" (tests pin it), for the periods the tools read.
  now: () => Date;
}

// Reads always; changes and prints only when the connection was granted the write scope.
export function offeredTools(scopes: readonly string[]): AiTool<any>[] {
  return aiTools.filter((tool) => tool.kind === 'read' || grantsWrite(scopes));
}

const text = (value: string, isError = false): CallToolResult => ({ content: [{ type: 'text', text: value }], ...(isError ? { isError } : {}) });

export function createToolServer(deps: ToolServerDeps, connection: AiConnectionRecord, scopes: string[]): Server {
  const server = new Server(MCP_SERVER_INFO, { capabilities: { tools: {} } });
  const offered = offeredTools(scopes);

  server.setRequestHandler(ListToolsRequestSchema, async () => ({
    tools: offered.map((tool) => ({
      name: tool.name,
      description: tool.description,
      inputSchema: toolJsonSchema(tool) as { type: 'object'; [key: string]: unknown },
      annotations: { readOnlyHint: tool.kind === 'read' },
    })),
  }));

  server.setRequestHandler(CallToolRequestSchema, async (request) => {
    const name = request.params.name;
    if (!offered.some((tool) => tool.name === name)) return text(toolNotOffered(name), true);
    deps.grants.recordToolCall(connection, name);
    const result = callAiTool(
      { db: deps.db, userId: connection.userId, organizationId: connection.organizationId, now: deps.now() },
      name,
      request.params.arguments ?? {},
      // The write scope is the user's consent, given on the consent page for this app and store.
      { consented: grantsWrite(scopes) },
    );
    return result.ok ? text(JSON.stringify(result.value)) : text(result.error, true);
  });

  return server;
}
