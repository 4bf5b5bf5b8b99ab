// An outside AI app for the tests: the MCP SDK's own client with an OAuth provider that keeps its
// registration, verifier and tokens in memory and hands the authorization address to the test instead of a browser.
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import type { OAuthClientProvider } from '@modelcontextprotocol/sdk/client/auth.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import type { OAuthClientInformationMixed, OAuthClientMetadata, OAuthTokens } from '@modelcontextprotocol/sdk/shared/auth.js';

export const TEST_APP_REDIRECT = 'http://127.0.0.1:9/callback';

export class MemoryOAuthProvider implements OAuthClientProvider {
  info?: OAuthClientInformationMixed;
  saved?: OAuthTokens;
  verifier = '';
  authorizationUrl?: URL;

  constructor(readonly metadata: OAuthClientMetadata) {}

  get redirectUrl() {
    return this.metadata.redirect_uris[0];
  }
  get clientMetadata() {
    return this.metadata;
  }
  clientInformation() {
    return this.info;
  }
  saveClientInformation(info: OAuthClientInformationMixed) {
    this.info = info;
  }
  tokens() {
    return this.saved;
  }
  saveTokens(tokens: OAuthTokens) {
    this.saved = tokens;
  }
  redirectToAuthorization(url: URL) {
    this.authorizationUrl = url;
  }
  saveCodeVerifier(verifier: string) {
    this.verifier = verifier;
  }
  codeVerifier() {
    return this.verifier;
  }
}

export function testAppMetadata(name: string, scope?: string, redirect = TEST_APP_REDIRECT): OAuthClientMetadata {
  return {
    client_name: name,
    redirect_uris: [redirect],
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
    token_endpoint_auth_method: 'none',
    ...(scope !== undefined ? { scope } : {}),
  };
}

export interface TestApp {
  provider: MemoryOAuthProvider;
  transport: StreamableHTTPClientTransport;
  client: Client;
}

// Connects with the provider's tokens; without them the SDK registers, starts the authorization and the
// connect fails with its UnauthorizedError, leaving provider.authorizationUrl to follow.
export async function connectTestApp(mcpUrl: string, provider: MemoryOAuthProvider): Promise<TestApp> {
  const transport = new StreamableHTTPClientTransport(new URL(mcpUrl), { authProvider: provider });
  const client = new Client({ name: 'lumaro-test-app', version: '1.0.0' });
  await client.connect(transport);
  return { provider, transport, client };
}
