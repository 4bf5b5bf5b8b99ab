// The latest decoded records, shared by every reader of this window. Each key has a stamp that rises on
// every write (here or, through a broadcast, in another window), so a read that began before a write never
// puts its older value back. Each value also carries the version it was stored under, so that a write can
// tell, inside its own transaction, whether the value is still the stored one.
const CHANNEL_NAME = 'lumaro-offline-records';
// The open account and store, plus room for a store switch; each store copy can be large.
const MAX_RECORDS = 4;

export type Remembered<T> = { found: true; value: T | undefined } | { found: false };

export class RecordMemory {
  private readonly values = new Map<string, unknown>();
  private readonly versions = new Map<string, string | undefined>();
  private readonly stamps = new Map<string, number>();
  private readonly channel: BroadcastChannel | null;

  constructor() {
    this.channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CHANNEL_NAME);
    if (this.channel) {
      this.channel.onmessage = (event: MessageEvent<unknown>) => {
        if (typeof event.data === 'string') this.forget(event.data);
      };
      // A channel must not keep a test process or a closing page alive.
      (this.channel as unknown as { unref?: () => void }).unref?.();
    }
  }

  get<T>(key: string): Remembered<T> {
    if (!this.values.has(key)) return { found: false };
    const value = this.values.get(key) as T | undefined;
    // Most recently used last, so the oldest is let go first.
    this.values.delete(key);
    this.values.set(key, value);
    return { found: true, value };
  }

  // Hands the value over to a write when it is the one stored under `version`. It leaves the memory
  // meanwhile: the write changes it in place, and a reader must not see a change that may still fail.
  take<T>(key: string, version: string | undefined): Remembered<T> {
    if (version === undefined || !this.values.has(key) || this.versions.get(key) !== version) return { found: false };
    const value = this.values.get(key) as T | undefined;
    this.forget(key);
    return { found: true, value };
  }

  stamp(key: string): number {
    return this.stamps.get(key) ?? 0;
  }

  remember(key: string, value: unknown, stamp: number, version: string | undefined): void {
    if (this.stamp(key) !== stamp) return;
    this.keep(key, value, version);
  }

  written(key: string, value: unknown, version: string | undefined): void {
    this.bump(key);
    this.keep(key, value, version);
    this.channel?.postMessage(key);
  }

  forget(key: string): void {
    this.bump(key);
    this.values.delete(key);
    this.versions.delete(key);
  }

  clear(): void {
    for (const key of [...this.values.keys()]) this.forget(key);
  }

  private bump(key: string): void {
    this.stamps.set(key, this.stamp(key) + 1);
  }

  private keep(key: string, value: unknown, version: string | undefined): void {
    this.values.delete(key);
    this.values.set(key, value);
    this.versions.set(key, version);
    while (this.values.size > MAX_RECORDS) {
      const oldest = this.values.keys().next().value as string;
      this.values.delete(oldest);
      this.versions.delete(oldest);
    }
  }
}
