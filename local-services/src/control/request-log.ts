import type { ServiceName } from './faults.js';

export interface LoggedRequest {
  service: ServiceName;
  at: string;
  method: string;
  path: string;
  query: Record<string, string>;
  headers: Record<string, string>;
  body: unknown;
  status: number | null;
  // The signed-in caller's e-mail, where the service knows callers.
  user: string | null;
}

const MAX_ENTRIES = 5_000;

export class RequestLog {
  private entries: LoggedRequest[] = [];
  enabled = false;

  record(entry: LoggedRequest): LoggedRequest {
    if (!this.enabled) return entry;
    this.entries.push(entry);
    if (this.entries.length > MAX_ENTRIES) this.entries.shift();
    return entry;
  }
  list(service?: string, user?: string): LoggedRequest[] {
    const email = user?.toLowerCase();
    return this.entries.filter((e) => (!service || e.service === service) && (!email || e.user === email));
  }
  clear(): void {
    this.entries = [];
  }
}
