// The two kinds of record in the offline database: one per signed-in user, one per user and store.
import type { Discount, Expense, Product, Transaction } from '@/lib/api/records';

export const OFFLINE_RESOURCES = ['products', 'discounts', 'expenses', 'transactions'] as const;
export type OfflineResource = (typeof OFFLINE_RESOURCES)[number];

export function isOfflineResource(value: string | undefined): value is OfflineResource {
  return (OFFLINE_RESOURCES as readonly string[]).includes(value ?? '');
}

export interface AccountRecord {
  activeOrganization: string | null;
  forceOffline: boolean;
  // Earlier successful answers of GET requests outside the resources, keyed by path and query text.
  cache: Record<string, unknown>;
}

export interface StoreRows {
  products: Product[];
  discounts: Discount[];
  expenses: Expense[];
  transactions: Transaction[];
}

export type QueueMethod = 'POST' | 'PATCH' | 'DELETE';

export interface QueueEntry {
  key: string;
  resource: OfflineResource;
  method: QueueMethod;
  localId: number;
  body: Record<string, unknown>;
  before: Record<string, unknown>;
  result: unknown;
  error?: string;
  // The HTTP status of the last refusal, when the server refused it.
  errorStatus?: number;
  // Answered refusals that a retry might get past, and when the first and last of them came.
  refusals?: number;
  firstRefusedAt?: string;
  lastRefusedAt?: string;
}

export interface CompletedCheckout {
  request: Record<string, unknown>;
  result: Transaction;
  // When the server confirmed it; old confirmations are let go.
  completedAt?: string;
}

export interface StoreRecord {
  rows: StoreRows;
  queue: QueueEntry[];
  nextId: number;
  readyAt: string | null;
  lastSync: string | null;
  completed: Record<string, CompletedCheckout>;
}

export const accountKey = (userId: string) => `account:${userId}`;
export const storeKey = (userId: string, storeId: string) => `store:${userId}:${storeId}`;

export function freshAccountRecord(): AccountRecord {
  return { activeOrganization: null, forceOffline: false, cache: {} };
}

export function freshStoreRecord(): StoreRecord {
  return {
    rows: { products: [], discounts: [], expenses: [], transactions: [] },
    queue: [],
    nextId: -1,
    readyAt: null,
    lastSync: null,
    completed: {},
  };
}
