// What the OAuth stand-in keeps in memory: registered clients, used consent tickets, authorization codes,
// tokens (by their hash only), and the connections they belong to with their tool calls. A revoked connection's
// tokens are dropped at once, so its app's next call is refused.
import { createHash, randomBytes, randomUUID } from 'node:crypto';
import type { OAuthClientInformationFull } from '@modelcontextprotocol/sdk/shared/auth.js';

export const CODE_LIFETIME_MS = 5 * 60_000;
export const ACCESS_TOKEN_LIFETIME_MS = 60 * 60_000;
export const REFRESH_TOKEN_LIFETIME_MS = 30 * 24 * 60 * 60_000;
// Tool calls kept per store, newest first; the tab shows only the latest few.
export const ACTIVITY_KEPT = 200;

export interface AiConnectionRecord {
  id: string;
  clientId: string;
  name: string;
  organizationId: string;
  userId: string;
  scopes: string[];
  createdAt: string;
  lastUsedAt: string | null;
  revokedAt: string | null;
}

export interface ActivityRecord {
  id: string;
  connectionId: string;
  organizationId: string;
  clientName: string;
  tool: string;
  createdAt: string;
}

export interface AuthorizationCode {
  clientId: string;
  redirectUri: string;
  codeChallenge: string;
  userId: string;
  organizationId: string;
  scopes: string[];
  resource?: string;
  expiresAt: number;
}

interface TokenRecord {
  kind: 'access' | 'refresh';
  connectionId: string;
  clientId: string;
  scopes: string[];
  expiresAt: number;
}

export interface IssuedTokens {
  access_token: string;
  refresh_token: string;
  token_type: 'bearer';
  expires_in: number;
  scope: string;
}

const hash = (token: string) => createHash('sha256').update(token).digest('hex');
const newSecret = () => randomBytes(32).toString('base64url');
const iso = (ms: number) => new Date(ms).toISOString();

export class AiConnectGrants {
  private readonly clients = new Map<string, OAuthClientInformationFull>();
  private readonly usedTickets = new Set<string>();
  private readonly codes = new Map<string, AuthorizationCode>();
  private readonly tokens = new Map<string, TokenRecord>();
  private readonly connections = new Map<string, AiConnectionRecord>();
  private activity: ActivityRecord[] = [];

  constructor(private readonly now: () => number = () => Date.now()) {}

  clear(): void {
    this.clients.clear();
    this.usedTickets.clear();
    this.codes.clear();
    this.tokens.clear();
    this.connections.clear();
    this.activity = [];
  }

  nowMs(): number {
    return this.now();
  }

  client(id: string): OAuthClientInformationFull | undefined {
    return this.clients.get(id);
  }

  addClient(client: OAuthClientInformationFull): OAuthClientInformationFull {
    this.clients.set(client.client_id, client);
    return client;
  }

  // True the first time a ticket's id is given; a ticket decides one authorization only.
  useTicket(jti: string): boolean {
    if (this.usedTickets.has(jti)) return false;
    this.usedTickets.add(jti);
    return true;
  }

  ticketUsed(jti: string): boolean {
    return this.usedTickets.has(jti);
  }

  issueCode(code: Omit<AuthorizationCode, 'expiresAt'>): string {
    const value = newSecret();
    this.codes.set(hash(value), { ...code, expiresAt: this.now() + CODE_LIFETIME_MS });
    return value;
  }

  // The code of this client while it is valid; it is not taken yet (PKCE is checked first).
  peekCode(clientId: string, code: string): AuthorizationCode | null {
    const found = this.codes.get(hash(code));
    if (!found || found.clientId !== clientId || found.expiresAt <= this.now()) return null;
    return found;
  }

  // Takes the code once: a second exchange of the same code finds nothing.
  takeCode(clientId: string, code: string): AuthorizationCode | null {
    const found = this.peekCode(clientId, code);
    this.codes.delete(hash(code));
    return found;
  }

  openConnection(code: AuthorizationCode, name: string): { connection: AiConnectionRecord; tokens: IssuedTokens } {
    const connection: AiConnectionRecord = {
      id: randomUUID(),
      clientId: code.clientId,
      name,
      organizationId: code.organizationId,
      userId: code.userId,
      scopes: code.scopes,
      createdAt: iso(this.now()),
      lastUsedAt: null,
      revokedAt: null,
    };
    this.connections.set(connection.id, connection);
    return { connection, tokens: this.issueTokens(connection, code.scopes) };
  }

  // A refresh token is used once: the answer carries its successor.
  refresh(clientId: string, refreshToken: string, scopes: string[] | undefined): IssuedTokens | null {
    const record = this.tokens.get(hash(refreshToken));
    if (!record || record.kind !== 'refresh' || record.clientId !== clientId || record.expiresAt <= this.now()) return null;
    const connection = this.connections.get(record.connectionId);
    if (!connection || connection.revokedAt) return null;
    const wanted = scopes && scopes.length > 0 ? scopes : record.scopes;
    if (!wanted.every((scope) => record.scopes.includes(scope))) return null;
    this.tokens.delete(hash(refreshToken));
    return this.issueTokens(connection, wanted);
  }

  // The live access token's grant, or null (unknown, expired, or its connection revoked).
  accessGrant(token: string): { record: TokenRecord; connection: AiConnectionRecord } | null {
    const record = this.tokens.get(hash(token));
    if (!record || record.kind !== 'access' || record.expiresAt <= this.now()) return null;
    const connection = this.connections.get(record.connectionId);
    if (!connection || connection.revokedAt) return null;
    return { record, connection };
  }

  revokeToken(clientId: string, token: string): void {
    const record = this.tokens.get(hash(token));
    if (record && record.clientId === clientId) this.tokens.delete(hash(token));
  }

  connectionsOf(organizationId: string): AiConnectionRecord[] {
    return [...this.connections.values()].filter((c) => c.organizationId === organizationId).sort((a, b) => b.createdAt.localeCompare(a.createdAt));
  }

  connection(id: string): AiConnectionRecord | undefined {
    return this.connections.get(id);
  }

  // Ends the connection and every token it holds. False when it is not this store's.
  revokeConnection(organizationId: string, id: string): boolean {
    const connection = this.connections.get(id);
    if (!connection || connection.organizationId !== organizationId) return false;
    connection.revokedAt ??= iso(this.now());
    for (const [key, record] of this.tokens) if (record.connectionId === id) this.tokens.delete(key);
    return true;
  }

  markUsed(connection: AiConnectionRecord): void {
    connection.lastUsedAt = iso(this.now());
  }

  recordToolCall(connection: AiConnectionRecord, tool: string): void {
    this.activity.unshift({
      id: randomUUID(),
      connectionId: connection.id,
      organizationId: connection.organizationId,
      clientName: connection.name,
      tool,
      createdAt: iso(this.now()),
    });
    const ofStore = this.activity.filter((a) => a.organizationId === connection.organizationId);
    if (ofStore.length > ACTIVITY_KEPT) {
      const dropped = new Set(ofStore.slice(ACTIVITY_KEPT));
      this.activity = this.activity.filter((a) => !dropped.has(a));
    }
  }

  activityOf(organizationId: string): ActivityRecord[] {
    return this.activity.filter((a) => a.organizationId === organizationId);
  }

  private issueTokens(connection: AiConnectionRecord, scopes: string[]): IssuedTokens {
    const access = newSecret();
    const refresh = newSecret();
    const now = this.now();
    this.tokens.set(hash(access), { kind: 'access', connectionId: connection.id, clientId: connection.clientId, scopes, expiresAt: now + ACCESS_TOKEN_LIFETIME_MS });
    this.tokens.set(hash(refresh), { kind: 'refresh', connectionId: connection.id, clientId: connection.clientId, scopes, expiresAt: now + REFRESH_TOKEN_LIFETIME_MS });
    return { access_token: access, refresh_token: refresh, token_type: 'bearer', expires_in: ACCESS_TOKEN_LIFETIME_MS / 1000, scope: scopes.join(' ') };
  }
}
