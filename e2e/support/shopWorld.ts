// A scripted sign-in service and shop API behind request interception, with enough state for the
// shell, sign-in and store setup specs: accounts, one session per browser context, stores, members.
import type { BrowserContext, Request, Route } from '@playwright/test';
import { API_GREETING, SHELL_API_ORIGIN, SHELL_AUTH_BASE } from './fakeServices';

export interface WorldUser {
  id: string;
  email: string;
  name: string;
  password: string;
  role?: string | null;
  image?: string | null;
}

export interface WorldStore {
  id: string;
  name: string;
  slug: string;
  logo: string | null;
  metadata: unknown;
  createdAt: string;
  members: { id: string; userId: string; role: 'admin' | 'user' }[];
}

export interface LoggedCall {
  method: string;
  path: string;
  body: string | null;
  headers: Record<string, string>;
}

export interface Fault {
  status: number;
  times?: number;
}

export class ShopWorld {
  users: WorldUser[] = [];
  stores: WorldStore[] = [];
  tokens = new Map<string, string>();
  revoked = new Set<string>();
  sessionUserId: string | null = null;
  sessionToken: string | null = null;
  activeStoreId: string | null = null;
  apiCalls: LoggedCall[] = [];
  authCalls: LoggedCall[] = [];
  faults = new Map<string, Fault>();
  sessionAnswers: 'normal' | 'never' = 'normal';
  private counter = 0;

  nextId(prefix: string): string {
    this.counter += 1;
    return `${prefix}-${this.counter}`;
  }

  addUser(user: Omit<WorldUser, 'id'> & { id?: string }): WorldUser {
    const entry = { id: user.id ?? this.nextId('user'), role: null, image: null, ...user };
    this.users.push(entry);
    return entry;
  }

  issueToken(userId: string): string {
    const token = this.nextId('token');
    this.tokens.set(token, userId);
    return token;
  }

  signInAs(user: WorldUser): string {
    this.sessionUserId = user.id;
    this.sessionToken = this.issueToken(user.id);
    return this.sessionToken;
  }

  addStore(name: string, members: WorldStore['members']): WorldStore {
    const store: WorldStore = {
      id: this.nextId('store'),
      name,
      slug: name.toLowerCase().replace(/[^a-z0-9]+/g, '-'),
      logo: null,
      metadata: null,
      createdAt: '2025-01-01T00:00:00.000Z',
      members,
    };
    this.stores.push(store);
    return store;
  }

  fault(key: string, fault: Fault): void {
    this.faults.set(key, fault);
  }

  calls(key: string): LoggedCall[] {
    return this.apiCalls.filter((call) => `${call.method} ${call.path}` === key);
  }

  // A key may hold `*` for one path segment.
  private takeFault(key: string): Fault | null {
    const pattern = [...this.faults.keys()].find(
      (entry) => entry === key || new RegExp(`^${escape(entry).replace(/\\\*/g, '[^/]+')}$`).test(key),
    );
    if (pattern === undefined) return null;
    key = pattern;
    const fault = this.faults.get(key)!;
    if (fault.times !== undefined) {
      fault.times -= 1;
      if (fault.times <= 0) this.faults.delete(key);
    }
    return fault;
  }

  private sessionUser(): WorldUser | null {
    return this.users.find((user) => user.id === this.sessionUserId) ?? null;
  }

  private requestUser(request: Request): WorldUser | null {
    const bearer = /^Bearer (.+)$/.exec(request.headers().authorization ?? '')?.[1];
    if (bearer) {
      if (this.revoked.has(bearer)) return null;
      const id = this.tokens.get(bearer);
      return this.users.find((user) => user.id === id) ?? null;
    }
    return this.sessionUser();
  }

  async install(context: BrowserContext, webOrigin: string): Promise<void> {
    const authPattern = new RegExp(`^(?:${escape(webOrigin)}/auth|${escape(SHELL_AUTH_BASE)})(/[^?]*)`);
    await context.route(authPattern, (route) => this.answerAuth(route, authPattern.exec(route.request().url())![1]!));
    const apiPattern = new RegExp(`^(?:${escape(webOrigin)}/api|${escape(SHELL_API_ORIGIN)})(/[^?]*)`);
    await context.route(apiPattern, (route) => this.answerApi(route, apiPattern.exec(route.request().url())![1]!));
  }

  private sessionBody(user: WorldUser) {
    const { password: _password, ...shown } = user;
    return { session: { id: `session-${user.id}`, token: this.sessionToken, userId: user.id }, user: shown };
  }

  private answerAuth(route: Route, path: string) {
    const request = route.request();
    // Pages such as /auth/callback are the application's own routes.
    if (request.resourceType() === 'document') return route.fallback();
    if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors(request, true) });
    const body = request.postData();
    this.authCalls.push({ method: request.method(), path, body, headers: request.headers() });
    const input = body ? (JSON.parse(body) as Record<string, string>) : {};
    const fault = this.takeFault(`AUTH ${path}`);
    if (fault) return json(route, fault.status, { code: 'FAULT', message: 'Layanan sedang sibuk' });
    if (path === '/get-session') {
      const user = this.sessionUser();
      return json(route, 200, user && this.sessionAnswers === 'normal' ? this.sessionBody(user) : null);
    }
    if (path === '/sign-up/email') {
      if (this.users.some((user) => user.email === input.email)) {
        return json(route, 422, { code: 'USER_ALREADY_EXISTS', message: 'User already exists' });
      }
      const user = this.addUser({ email: input.email!, name: input.name!, password: input.password! });
      const token = this.signInAs(user);
      return json(route, 200, { token, user: this.sessionBody(user).user });
    }
    if (path === '/sign-in/email') {
      const user = this.users.find((entry) => entry.email === input.email && entry.password === input.password);
      if (!user) return json(route, 401, { code: 'INVALID_EMAIL_OR_PASSWORD', message: 'Invalid email or password' });
      const token = this.signInAs(user);
      return json(route, 200, { token, user: this.sessionBody(user).user, redirect: false });
    }
    if (path === '/sign-out') {
      this.sessionUserId = null;
      this.sessionToken = null;
      return json(route, 200, { success: true });
    }
    if (path === '/sign-in/social') {
      return json(route, 200, { url: `${new URL(input.callbackURL!).origin}/auth/callback?code=fake`, redirect: true });
    }
    return json(route, 404, { message: 'Not found' });
  }

  private answerApi(route: Route, path: string) {
    const request = route.request();
    if (request.resourceType() === 'document') return route.fallback();
    if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors(request, true) });
    const body = request.postData();
    this.apiCalls.push({ method: request.method(), path, body, headers: request.headers() });
    const key = `${request.method()} ${path}`;
    const fault = this.takeFault(key);
    if (fault) return json(route, fault.status, { error: 'Gangguan uji' });
    if (key === 'GET /') return json(route, 200, API_GREETING);
    const user = this.requestUser(request);
    if (!user) return json(route, 401, { error: 'Unauthorized' });
    if (key === 'GET /users/me') return json(route, 200, this.sessionBody(user).user);
    if (key === 'DELETE /users/session') return route.fulfill({ status: 204, headers: cors(request, true) });
    const mine = this.stores.filter((store) => store.members.some((member) => member.userId === user.id));
    if (key === 'GET /organizations') return json(route, 200, mine.map(publicStore));
    if (key === 'GET /organizations/active') return json(route, 200, { organizationId: this.activeStoreId });
    if (key === 'PATCH /organizations/active') {
      this.activeStoreId = (JSON.parse(body ?? '{}') as { organizationId: string | null }).organizationId;
      return route.fulfill({ status: 204, headers: cors(request, true) });
    }
    if (key === 'POST /organizations') {
      const input = JSON.parse(body ?? '{}') as { name: string; metadata?: unknown };
      const store = this.addStore(input.name, [{ id: this.nextId('member'), userId: user.id, role: 'admin' }]);
      store.metadata = input.metadata ?? null;
      return json(route, 200, publicStore(store));
    }
    const storePath = /^\/organizations\/([^/]+)(\/.*)?$/.exec(path);
    const store = storePath ? mine.find((entry) => entry.id === storePath[1]) : undefined;
    if (storePath && store) {
      const rest = storePath[2] ?? '';
      if (request.method() === 'GET' && rest === '/members') {
        return json(
          route,
          200,
          store.members.map((member) => {
            const person = this.users.find((entry) => entry.id === member.userId)!;
            return { ...member, user: { id: person.id, email: person.email, name: person.name, image: null } };
          }),
        );
      }
      if (request.method() === 'POST' && rest === '/members') {
        const input = JSON.parse(body ?? '{}') as { email: string; role: 'admin' | 'user' };
        const person = this.users.find((entry) => entry.email === input.email);
        if (!person) return json(route, 404, { error: 'Pengguna tidak ditemukan' });
        const member = { id: this.nextId('member'), userId: person.id, role: input.role };
        store.members.push(member);
        return json(route, 200, member);
      }
      if (request.method() === 'POST' && rest === '/logo/upload-url') {
        store.logo = '/lumaro-icon.svg';
        return json(route, 200, { logo: store.logo });
      }
    }
    return json(route, 404, { error: 'Not found' });
  }
}

function publicStore(store: WorldStore) {
  const { members: _members, ...shown } = store;
  return shown;
}

function cors(request: Request, preflight = false): Record<string, string> {
  const origin = request.headers().origin;
  if (!origin) return {};
  const headers: Record<string, string> = { 'Access-Control-Allow-Origin': origin, 'Access-Control-Allow-Credentials': 'true' };
  if (preflight) {
    headers['Access-Control-Allow-Headers'] = 'Authorization, Content-Type, Accept, X-Lumaro-Organization';
    headers['Access-Control-Allow-Methods'] = 'GET, POST, PATCH, DELETE';
  }
  return headers;
}

function json(route: Route, status: number, body: unknown) {
  return route.fulfill({ status, contentType: 'application/json', headers: cors(route.request()), body: JSON.stringify(body) });
}

function escape(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}

// The shell's protected credential entries, kept in the test process like the real store.
export function installCredentials(
  shell: { handle(command: string, handler: (args: unknown) => unknown): void },
  entries = new Map<string, string>(),
) {
  const name = (args: unknown) => String((args as { name?: unknown } | undefined)?.name ?? '');
  shell.handle('credentials.get', (args) => entries.get(name(args)) ?? null);
  shell.handle('credentials.set', (args) => {
    entries.set(name(args), String((args as { value?: unknown }).value ?? ''));
    return null;
  });
  shell.handle('credentials.delete', (args) => {
    entries.delete(name(args));
    return null;
  });
  return entries;
}

export const LAYOUTS = [
  { name: 'wide', viewport: { width: 1280, height: 800 } },
  { name: 'narrow', viewport: { width: 390, height: 844 } },
] as const;
