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

// Kept per caller, so one test's busy run never pushes another test's requests out of the log.
export const MAX_ENTRIES_PER_CALLER = 5_000;

export class RequestLog {
  private byCaller = new Map<string | null, { seq: number; entry: LoggedRequest }[]>();
  private seq = 0;
  enabled = false;

  record(entry: LoggedRequest): LoggedRequest {
    if (!this.enabled) return entry;
    let entries = this.byCaller.get(entry.user);
    if (!entries) {
      entries = [];
      this.byCaller.set(entry.user, entries);
    }
    entries.push({ seq: this.seq++, entry });
    if (entries.length > MAX_ENTRIES_PER_CALLER) entries.shift();
    return entry;
  }
  // In the order the requests arrived.
  list(service?: string, user?: string): LoggedRequest[] {
    const lists = user === undefined ? [...this.byCaller.values()] : [this.byCaller.get(user.toLowerCase()) ?? []];
    return lists
      .flat()
      .sort((a, b) => a.seq - b.seq)
      .map(({ entry }) => entry)
      .filter((entry) => !service || entry.service === service);
  }
  clear(): void {
    this.byCaller.clear();
  }
}
