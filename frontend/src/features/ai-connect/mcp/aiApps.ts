// The AI apps the MCP tab offers, where each one's connect button goes, and the MCP server's address.
import { apiBase } from '@/lib/api/api';
import { buildSettings } from '@/lib/buildSettings';

export const AI_APPS = ['ChatGPT / Codex', 'Cursor', 'Claude'] as const;
export type AiApp = (typeof AI_APPS)[number];
export const INITIAL_AI_APP: AiApp = 'ChatGPT / Codex';

// The outside apps' own pages; they are theirs to move, so they live here as settings.
export const CHATGPT_PLUGINS_URL = 'https://chatgpt.com/plugins';
export const CLAUDE_CONNECTORS_URL = 'https://claude.ai/customize/connectors';
export const CHATGPT_GUIDE_URL = 'https://developers.openai.com/plugins/deploy/connect-chatgpt';

// Always the API's own address, in both editions: the AI app calls it from outside, never through the web host.
export function mcpServerUrl(base: string = apiBase()): string {
  return `${apiBase(base)}/mcp`;
}

// Cursor's MCP-install deep link. The Base64 text is percent-encoded, so its "+", "/" and "=" survive the query.
export function cursorInstallLink(serverUrl: string, host: string = buildSettings.editorDeepLinkHost): string {
  const config = encodeURIComponent(btoa(JSON.stringify({ url: serverUrl })));
  return `cursor://${host}/mcp/install?name=lumaro&config=${config}`;
}

export function aiAppTarget(app: AiApp, serverUrl: string = mcpServerUrl()): string {
  switch (app) {
    case 'ChatGPT / Codex':
      return CHATGPT_PLUGINS_URL;
    case 'Cursor':
      return cursorInstallLink(serverUrl);
    case 'Claude':
      return CLAUDE_CONNECTORS_URL;
  }
}

// The name the link and the connect button use for an app.
export const appShortName = (app: AiApp) => (app === 'ChatGPT / Codex' ? 'ChatGPT' : app);
export const connectButtonText = (app: AiApp) => (app === 'ChatGPT / Codex' ? 'Hubungkan ChatGPT' : `Connect ${app}`);

const APP_WORDS: [AiApp, string[]][] = [
  ['ChatGPT / Codex', ['chatgpt', 'codex', 'openai']],
  ['Cursor', ['cursor']],
  ['Claude', ['claude', 'anthropic']],
];

// Which app a connection's registered name belongs to, by whole words only ("SuperChatGPTX" is none).
export function detectAiApp(name: string): AiApp | null {
  const words = new Set(name.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean));
  for (const [app, names] of APP_WORDS) if (names.some((word) => words.has(word))) return app;
  return null;
}
