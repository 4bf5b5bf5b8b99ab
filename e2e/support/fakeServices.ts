// Scripted answers of the sign-in service and the shop API, served through request interception,
// for specs that need a given user and store but not the stand-in services themselves.
import type { BrowserContext, Request, Route } from '@playwright/test';

export const SHELL_API_ORIGIN = 'http://localhost:4322';
// What the API's root answers anyone: the application probes it to tell whether it is online.
export const API_GREETING = { message: 'Pelvin API' };
export const SHELL_AUTH_BASE = 'https://localhost:4323/api/auth';

export interface FakeUser {
  id: string;
  email: string;
  name: string;
  role?: string | null;
}

export interface FakeWorld {
  user: FakeUser | null;
  storeRole?: 'admin' | 'user';
  activeStoreId?: string | null;
  token?: string;
}

export interface ApiCall {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: string | null;
}

export const STORE_ID = '6f1c2b9e-3d4a-4b5c-8e7f-0a1b2c3d4e5f';

export interface FakeServices {
  apiCalls: ApiCall[];
  world: FakeWorld;
}

function corsHeaders(request: Request): Record<string, string> {
  const origin = request.headers().origin;
  return origin ? { 'Access-Control-Allow-Origin': origin, 'Access-Control-Allow-Credentials': 'true' } : {};
}

function json(route: Route, status: number, body: unknown) {
  return route.fulfill({
    status,
    contentType: 'application/json',
    headers: corsHeaders(route.request()),
    body: JSON.stringify(body),
  });
}

export async function fakeServices(context: BrowserContext, world: FakeWorld, webOrigin: string): Promise<FakeServices> {
  const services: FakeServices = { apiCalls: [], world };
  const token = world.token ?? 'token-1';

  await context.route(/\/get-session(\?|$)/, (route) => {
    const { user } = services.world;
    return json(route, 200, user ? { session: { id: 'session-1', token: services.world.token ?? token, userId: user.id }, user } : null);
  });

  const apiPattern = new RegExp(`^(?:${escape(webOrigin)}/api|${escape(SHELL_API_ORIGIN)})(/[^?]*)`);
  await context.route(apiPattern, (route) => {
    const request = route.request();
    const path = apiPattern.exec(request.url())![1];
    services.apiCalls.push({ method: request.method(), path, headers: request.headers(), body: request.postData() });
    if (request.method() === 'GET' && path === '/') return json(route, 200, API_GREETING);
    const { user, storeRole = 'user' } = services.world;
    if (!user) return json(route, 401, { error: 'Unauthorized' });
    const bearer = request.headers().authorization;
    if (bearer !== undefined && bearer !== `Bearer ${services.world.token ?? token}`) {
      return json(route, 401, { error: 'Unauthorized' });
    }
    const store = { id: STORE_ID, name: 'Toko Uji', slug: 'toko-uji', logo: null, metadata: null, createdAt: '2025-01-01T00:00:00.000Z' };
    const key = `${request.method()} ${path}`;
    if (key === 'GET /users/me') return json(route, 200, { image: null, role: null, ...user });
    if (key === 'DELETE /users/session') return route.fulfill({ status: 204, headers: corsHeaders(request) });
    if (key === 'GET /organizations') return json(route, 200, [store]);
    if (key === 'GET /organizations/active') return json(route, 200, { organizationId: services.world.activeStoreId ?? null });
    if (key === 'PATCH /organizations/active') {
      services.world.activeStoreId = (JSON.parse(request.postData() ?? '{}') as { organizationId: string | null }).organizationId;
      return route.fulfill({ status: 204, headers: corsHeaders(request) });
    }
    if (key === `GET /organizations/${STORE_ID}/members`) {
      return json(route, 200, [{ id: 'member-1', userId: user.id, role: storeRole, user: { ...user, image: null } }]);
    }
    return json(route, 404, { error: 'Not found' });
  });
  return services;
}

function escape(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}
