// Fault rules for tests: matched by service, method and path (with "*" wildcards) and, when given, the e-mail
// of the signed-in caller (so tests running side by side keep their faults apart), each applied a bounded
// number of times (or always when count is absent). A rule `once_per_body` faults each distinct request body
// once only, so a client's retry of the same request gets through, whatever came in between.
export type ServiceName = 'api' | 'auth' | 'web';

export interface FaultRule {
  service: ServiceName;
  method: string;
  path: string;
  user?: string;
  status?: number;
  body?: unknown;
  delay_ms?: number;
  hang?: boolean;
  drop?: boolean;
  commit_then_drop?: boolean;
  once_per_body?: boolean;
  count?: number;
}

export type FaultAction =
  { kind: 'answer'; status: number; body: unknown } | { kind: 'hang' } | { kind: 'drop' } | { kind: 'commit-then-drop' } | { kind: 'pass' };

export interface MatchedFault {
  delayMs: number;
  action: FaultAction;
}

const MAX_DELAY_MS = 120_000;

function patternToRegExp(pattern: string): RegExp {
  const escaped = pattern
    .split('*')
    .map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'))
    .join('.*');
  return new RegExp(`^${escaped}$`);
}

export function validateFaultRule(input: unknown): FaultRule {
  const rule = input as Partial<FaultRule>;
  if (typeof rule !== 'object' || rule === null) throw new Error('rule must be an object');
  if (typeof rule.path !== 'string' || !rule.path.startsWith('/')) throw new Error('path must begin with /');
  const service = rule.service ?? 'api';
  if (!['api', 'auth', 'web'].includes(service)) throw new Error('unknown service');
  if (rule.status !== undefined && (!Number.isInteger(rule.status) || rule.status < 100 || rule.status > 599)) {
    throw new Error('status must be an HTTP status');
  }
  if (rule.delay_ms !== undefined && (!Number.isFinite(rule.delay_ms) || rule.delay_ms < 0 || rule.delay_ms > MAX_DELAY_MS)) {
    throw new Error(`delay_ms must be 0 to ${MAX_DELAY_MS}`);
  }
  if (rule.count !== undefined && (!Number.isInteger(rule.count) || rule.count < 1)) throw new Error('count must be 1 or more');
  if (rule.user !== undefined && (typeof rule.user !== 'string' || rule.user === '')) throw new Error('user must be an e-mail');
  if (rule.once_per_body !== undefined && typeof rule.once_per_body !== 'boolean') throw new Error('once_per_body must be true or false');
  const user = rule.user?.toLowerCase();
  return { ...rule, service, method: (rule.method ?? '*').toUpperCase(), path: rule.path, user } as FaultRule;
}

export class FaultRules {
  private rules: { rule: FaultRule; path: RegExp; left: number; seen: Set<string> }[] = [];

  add(rule: FaultRule): void {
    this.rules.push({ rule, path: patternToRegExp(rule.path), left: rule.count ?? Infinity, seen: new Set() });
  }
  // Removes every rule, or only those scoped to `user`.
  clear(user?: string): void {
    const email = user?.toLowerCase();
    this.rules = email ? this.rules.filter((r) => r.rule.user !== email) : [];
  }
  list(): FaultRule[] {
    return this.rules.map((r) => ({ ...r.rule, count: Number.isFinite(r.left) ? r.left : undefined }));
  }

  // Whether any rule needs the caller's e-mail, which costs a session lookup per request.
  needsUser(): boolean {
    return this.rules.some((r) => r.rule.user !== undefined);
  }

  take(service: ServiceName, method: string, path: string, user: string | null = null, body = ''): MatchedFault | null {
    const entry = this.rules.find(
      (r) =>
        r.left > 0 &&
        r.rule.service === service &&
        (r.rule.method === '*' || r.rule.method === method) &&
        r.path.test(path) &&
        (r.rule.user === undefined || r.rule.user === user?.toLowerCase()) &&
        !(r.rule.once_per_body && r.seen.has(body)),
    );
    if (!entry) return null;
    if (entry.rule.once_per_body) entry.seen.add(body);
    entry.left--;
    if (entry.left <= 0) this.rules = this.rules.filter((r) => r !== entry);
    const { rule } = entry;
    let action: FaultAction = { kind: 'pass' };
    if (rule.hang) action = { kind: 'hang' };
    else if (rule.drop) action = { kind: 'drop' };
    else if (rule.commit_then_drop) action = { kind: 'commit-then-drop' };
    else if (rule.status !== undefined) action = { kind: 'answer', status: rule.status, body: rule.body ?? { error: 'Injected fault' } };
    return { delayMs: rule.delay_ms ?? 0, action };
  }
}
