// The sign-in service: a Better Auth server on the shop's SQLite database.
import type Database from 'better-sqlite3';
import { betterAuth, type BetterAuthPlugin } from 'better-auth';
import { APIError, createAuthEndpoint } from 'better-auth/api';
import { setSessionCookie } from 'better-auth/cookies';
import { getMigrations } from 'better-auth/db/migration';
import { bearer, genericOAuth } from 'better-auth/plugins';
import { migrateUserIdsToUuid } from './uuid-ids.js';
import { GoogleStandIn, STAND_IN_GOOGLE_CLIENT_ID, STAND_IN_GOOGLE_PATH } from './google-stand-in.js';

export const AUTH_BASE_PATH = '/api/auth';

export interface AuthOptions {
  db: Database.Database;
  // Origin of the HTTPS sign-in service, e.g. https://localhost:4323
  origin: string;
  secret: string;
  trustedOrigins: string[];
}

// Turns a session token left by an older web version into the cookie session of the caller's origin.
const legacyBridge = () =>
  ({
    id: 'lumaro-legacy-bridge',
    endpoints: {
      lumaroBridge: createAuthEndpoint('/lumaro/bridge', { method: 'POST' }, async (ctx) => {
        const token = (ctx.body as { token?: unknown } | undefined)?.token;
        if (typeof token !== 'string' || token.trim() === '') {
          throw new APIError('BAD_REQUEST', { message: 'Token sesi wajib diisi.' });
        }
        const found = await ctx.context.internalAdapter.findSession(token.trim());
        if (!found || new Date(found.session.expiresAt).getTime() <= Date.now()) {
          throw new APIError('UNAUTHORIZED', { message: 'Sesi tidak berlaku.' });
        }
        await setSessionCookie(ctx, found);
        return ctx.json({ status: true });
      }),
    },
  }) satisfies BetterAuthPlugin;

export function createAuth(options: AuthOptions) {
  const google = new GoogleStandIn(`${options.origin}${AUTH_BASE_PATH}/`);
  const auth = betterAuth({
    appName: 'Lumaro',
    database: options.db,
    baseURL: options.origin,
    basePath: AUTH_BASE_PATH,
    secret: options.secret,
    trustedOrigins: options.trustedOrigins,
    emailAndPassword: { enabled: true, minPasswordLength: 8 },
    user: {
      additionalFields: {
        role: { type: 'string', required: false, defaultValue: 'user', input: false },
      },
    },
    advanced: {
      // Lax, so a page of another site cannot act with the session through a form or a fetch; the desktop
      // window's cross-site calls (lumaro-app://localhost) get their cookies as None instead (server.ts).
      defaultCookieAttributes: { sameSite: 'lax', secure: true },
      // User ids are UUIDs, as the real sign-in service gives them; the AI history refuses any other owner.
      database: { generateId: 'uuid' },
      // Better Auth turns these checks off under a test runner; the stand-in keeps them so tests see them.
      disableOriginCheck: false,
      disableCSRFCheck: false,
    },
    telemetry: { enabled: false },
    logger: { level: 'error' },
    plugins: [
      bearer(),
      genericOAuth({
        config: [
          {
            providerId: 'google',
            name: 'Google',
            clientId: STAND_IN_GOOGLE_CLIENT_ID,
            clientSecret: 'local-stand-in',
            authorizationUrl: `${options.origin}${STAND_IN_GOOGLE_PATH}`,
            scopes: ['email', 'profile'],
            getToken: ({ code }) => google.exchange(code),
            getUserInfo: (tokens) => google.userInfo(tokens),
          },
        ],
      }),
      legacyBridge(),
    ],
  });
  return { auth, google };
}

export type Auth = ReturnType<typeof createAuth>['auth'];

export async function migrateAuth(auth: Auth, db: Database.Database): Promise<void> {
  const { runMigrations } = await getMigrations(auth.options);
  await runMigrations();
  migrateUserIdsToUuid(db);
}
