import { describe, expect, it } from 'vitest';
import { aiAppTarget, cursorInstallLink, detectAiApp, mcpServerUrl } from './aiApps';

describe('mcpServerUrl', () => {
  it.each([
    ['https://api.lumaro.test', 'https://api.lumaro.test/mcp'],
    ['https://x.test///', 'https://x.test/mcp'],
    ['http://localhost:4322/', 'http://localhost:4322/mcp'],
  ])('%s gives %s', (base, url) => {
    expect(mcpServerUrl(base)).toBe(url);
  });
});

describe('cursorInstallLink', () => {
  // This address's Base64 holds "+", "/" and "=", which must not reach the query raw.
  const server = 'https://api.lumaro.test/mcp?>>>';

  it('carries the name and the percent-encoded Base64 of {url}', () => {
    const link = new URL(cursorInstallLink(server, 'anysphere.cursor-deeplink'));
    expect(link.protocol).toBe('cursor:');
    expect(link.host).toBe('anysphere.cursor-deeplink');
    expect(link.pathname).toBe('/mcp/install');
    const config = /[?&]config=([^&]*)/.exec(link.search)![1];
    expect(btoa(JSON.stringify({ url: server }))).toMatch(/[+/=]/);
    expect(config).not.toMatch(/[+/=]/);
    expect(JSON.parse(atob(decodeURIComponent(config)))).toEqual({ url: server });
    expect(link.search.startsWith('?name=lumaro&config=')).toBe(true);
  });

  it('is the Cursor target of the tab', () => {
    expect(aiAppTarget('Cursor', server)).toBe(cursorInstallLink(server));
    expect(new URL(aiAppTarget('ChatGPT / Codex', server)).pathname).toBe('/plugins');
    expect(new URL(aiAppTarget('Claude', server)).pathname).toBe('/customize/connectors');
  });
});

describe('detectAiApp', () => {
  it.each([
    ['ChatGPT', 'ChatGPT / Codex'],
    ['OpenAI Codex', 'ChatGPT / Codex'],
    ['codex-cli', 'ChatGPT / Codex'],
    ['Cursor', 'Cursor'],
    ['My Claude Desktop', 'Claude'],
    ['Anthropic connector', 'Claude'],
    ['CHATGPT connector for Cursor', 'ChatGPT / Codex'],
    ['SuperChatGPTX', null],
    ['Cursory reader', null],
    ['Claudette', null],
    ['', null],
  ])('%s is %s', (name, app) => {
    expect(detectAiApp(name)).toBe(app);
  });
});
