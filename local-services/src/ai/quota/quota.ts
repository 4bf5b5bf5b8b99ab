// The free AI allowance of each user: tokens a calendar month (Asia/Jakarta, so it resets on the 1st there),
// with the tokens of a running request reserved until it ends. One request per user at a time.
import type Database from 'better-sqlite3';
import { localDate } from '../tools/index.js';

export const MONTHLY_ALLOWANCE = 300_000;
// A rough count of what a model would bill: about four characters a token.
const CHARACTERS_PER_TOKEN = 4;

export const estimateTokens = (text: string) => Math.ceil(text.length / CHARACTERS_PER_TOKEN);

export interface QuotaStatus {
  allowance: number;
  used: number;
  reserved: number;
  remaining: number;
  // What is left, as a whole percentage of the allowance.
  percentage: number;
}

export interface Reservation {
  userId: string;
  month: string;
  tokens: number;
}

export type ReserveOutcome = { ok: true; reservation: Reservation } | { ok: false; reason: 'busy' | 'exhausted' };

const monthOf = (now: Date) => localDate(now).slice(0, 7);

export class AiQuota {
  private running = new Map<string, Reservation>();

  constructor(private readonly db: Database.Database) {}

  used(userId: string, now: Date): number {
    const row = this.db.prepare('SELECT used FROM ai_quota_usage WHERE user_id = ? AND month = ?').get(userId, monthOf(now)) as
      { used: number } | undefined;
    return row?.used ?? 0;
  }

  status(userId: string, now: Date): QuotaStatus {
    const used = this.used(userId, now);
    const reserved = this.running.get(userId)?.tokens ?? 0;
    const remaining = Math.max(0, MONTHLY_ALLOWANCE - used - reserved);
    return { allowance: MONTHLY_ALLOWANCE, used, reserved, remaining, percentage: Math.floor((remaining / MONTHLY_ALLOWANCE) * 100) };
  }

  reserve(userId: string, tokens: number, now: Date): ReserveOutcome {
    if (this.running.has(userId)) return { ok: false, reason: 'busy' };
    if (this.status(userId, now).remaining < tokens) return { ok: false, reason: 'exhausted' };
    const reservation = { userId, month: monthOf(now), tokens };
    this.running.set(userId, reservation);
    return { ok: true, reservation };
  }

  // Counts what the request used (in the month it started) and frees the reservation.
  settle(reservation: Reservation, tokens: number): void {
    if (this.running.get(reservation.userId) !== reservation) return;
    this.running.delete(reservation.userId);
    this.db
      .prepare(
        `INSERT INTO ai_quota_usage (user_id, month, used) VALUES (?, ?, ?)
         ON CONFLICT (user_id, month) DO UPDATE SET used = used + excluded.used`,
      )
      .run(reservation.userId, reservation.month, tokens);
  }

  // Sets a user's use of the month, for tests and the demo.
  setUsed(userId: string, used: number, now: Date): void {
    this.db
      .prepare(
        'INSERT INTO ai_quota_usage (user_id, month, used) VALUES (?, ?, ?) ON CONFLICT (user_id, month) DO UPDATE SET used = excluded.used',
      )
      .run(userId, monthOf(now), used);
  }

  clear(): void {
    this.running.clear();
  }
}
