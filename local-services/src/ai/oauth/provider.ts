// Our provider for the SDK's OAuth router: client registration with checked redirect addresses, an authorize
// step that hands the request to the web app's consent page as a signed ticket, and the code and token
// exchanges over the grants kept in memory.
import type { OAuthRegisteredClientsStore } from '@modelcontextprotocol/sdk/server/auth/clients.js';
import {
  InvalidClientMetadataError,
  InvalidGrantError,
  InvalidScopeError,
  InvalidTokenError,
} from '@modelcontextprotocol/sdk/server/auth/errors.js';
import type { AuthorizationParams, OAuthServerProvider } from '@modelcontextprotocol/sdk/server/auth/provider.js';
import type { AuthInfo } from '@modelcontextprotocol/sdk/server/auth/types.js';
import type { OAuthClientInformationFull, OAuthTokenRevocationRequest, OAuthTokens } from '@modelcontextprotocol/sdk/shared/auth.js';
import type { AiConnectGrants } from './grants.js';
import { isRegistrableRedirectUri } from './redirect-uris.js';
import { requestedScopes } from './scopes.js';
import type { TicketSigner } from './ticket.js';

export const CONSENT_PAGE_PATH = '/ai-connect/authorize';
// What a connection is called when the app registered without a name.
export const UNNAMED_CLIENT = 'Aplikasi AI';

export interface ProviderOptions {
  grants: AiConnectGrants;
  tickets: TicketSigner;
  // The web app's origin, where the consent page lives.
  consentOrigin: string;
}

export function clientName(client: OAuthClientInformationFull | undefined): string {
  const name = client?.client_name?.trim();
  return name ? name : UNNAMED_CLIENT;
}

export function createOAuthProvider({ grants, tickets, consentOrigin }: ProviderOptions): OAuthServerProvider {
  const clientsStore: OAuthRegisteredClientsStore = {
    getClient: (id) => grants.client(id),
    registerClient(client) {
      const bad = client.redirect_uris.find((uri) => !isRegistrableRedirectUri(String(uri)));
      if (bad !== undefined || client.redirect_uris.length === 0) {
        throw new InvalidClientMetadataError('redirect_uris must be https, http on a loopback host, or an application scheme');
      }
      return grants.addClient(client as OAuthClientInformationFull);
    },
  };

  return {
    clientsStore,

    async authorize(client: OAuthClientInformationFull, params: AuthorizationParams, res: Parameters<OAuthServerProvider['authorize']>[2]) {
      const scopes = requestedScopes(params.scopes ?? []);
      if (!scopes) throw new InvalidScopeError('Only lumaro:read and lumaro:write can be requested');
      const ticket = tickets.issue(
        {
          client_id: client.client_id,
          client_name: clientName(client),
          scope: scopes.join(' '),
          redirect_uri: params.redirectUri,
          code_challenge: params.codeChallenge,
          ...(params.state !== undefined ? { state: params.state } : {}),
          ...(params.resource ? { resource: params.resource.href } : {}),
        },
        grants.nowMs(),
      );
      res.redirect(302, `${consentOrigin}${CONSENT_PAGE_PATH}?ticket=${encodeURIComponent(ticket)}`);
    },

    async challengeForAuthorizationCode(client, code) {
      const found = grants.peekCode(client.client_id, code);
      if (!found) throw new InvalidGrantError('Invalid or expired authorization code');
      return found.codeChallenge;
    },

    async exchangeAuthorizationCode(client, code, _verifier, redirectUri): Promise<OAuthTokens> {
      const found = grants.takeCode(client.client_id, code);
      if (!found) throw new InvalidGrantError('Invalid or expired authorization code');
      if (redirectUri !== undefined && redirectUri !== found.redirectUri) throw new InvalidGrantError('redirect_uri does not match');
      return grants.openConnection(found, clientName(client)).tokens;
    },

    async exchangeRefreshToken(client, refreshToken, scopes): Promise<OAuthTokens> {
      const tokens = grants.refresh(client.client_id, refreshToken, scopes);
      if (!tokens) throw new InvalidGrantError('Invalid refresh token');
      return tokens;
    },

    async verifyAccessToken(token): Promise<AuthInfo> {
      const grant = grants.accessGrant(token);
      if (!grant) throw new InvalidTokenError('Invalid or revoked access token');
      return {
        token,
        clientId: grant.record.clientId,
        scopes: grant.record.scopes,
        expiresAt: Math.floor(grant.record.expiresAt / 1000),
        extra: { connectionId: grant.connection.id },
      };
    },

    async revokeToken(client: OAuthClientInformationFull, request: OAuthTokenRevocationRequest) {
      grants.revokeToken(client.client_id, request.token);
    },
  };
}
