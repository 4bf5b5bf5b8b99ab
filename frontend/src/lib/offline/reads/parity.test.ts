// The device's pages, plain lists and summary against the stand-in server's answers for the same shop:
// the shop is seeded on the server, downloaded as the device does, and every query is read both ways.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshStoreRecord, OFFLINE_RESOURCES, type StoreRecord } from '../records';
import { startStandIn, type StandIn } from '../testSupport/standIn';
import { localPage } from './localPage';
import { localSummary } from './localSummary';
import { plainList } from './plainList';

const EMAIL = 'parity@toko.test';
const DAYS = ['2025-03-01', '2025-03-02', '2025-03-03'];
// Times that sit on the edges of the UTC days and on a Jakarta evening.
const CLOCK = ['T00:00:00.000Z', 'T03:15:00.000Z', 'T16:30:00.000Z', 'T23:59:59.999Z'];

function fixture() {
  const sales = Array.from({ length: 50 }, (_, i) => {
    const discounts = [{}, { discount_code: 'HALF' }, { discount_code: 'MERDEKA' }, { discount_percent: 12.5 }, { discount_amount: 7_000 }, { discount_code: 'GULA10' }];
    const lines = [
      { product: i % 4 === 1 ? 1 : 0, quantity: 1 + (i % 5), ...(i % 4 === 1 ? { variation: i % 2 } : {}) },
      ...(i % 3 === 0 ? [{ product: 2, quantity: 1 + (i % 2) }] : []),
      ...(i % 7 === 0 ? [{ product: 3, quantity: 3 }] : []),
    ];
    return {
      items: lines,
      payment_method: ['cash', 'qris', 'transfer_bank', 'kredit'][i % 4],
      created_at: `${DAYS[i % 3]}${CLOCK[i % 4]}`,
      ...discounts[i % 6],
      ...(i === 10 || i === 31 ? { void_reason: 'Salah input kasir' } : {}),
    };
  });
  return {
    users: [{ email: EMAIL, password: 'rahasia-parity-1', name: 'Parity' }],
    stores: [
      {
        name: 'Toko Parity',
        members: [{ email: EMAIL, role: 'admin' }],
        products: [
          { name: 'Teh Manis', price: 5_000, cogs: 3_000, stock: 400, bundle_quantity: 3, bundle_price: 4_000 },
          {
            name: 'Kaos Polos',
            price: 0,
            cogs: 0,
            stock: 0,
            variations: [
              { name: 'S', description: 'Kecil', price: 40_000, cogs: 25_000, stock: 300 },
              { name: 'M', description: null, price: 45_000, cogs: 27_000, stock: 300 },
            ],
          },
          { name: 'Kopi Tubruk', price: 10_000, cogs: 6_000, stock: 300, description: 'Kopi hitam' },
          { name: 'Gula Aren', price: 7_333, cogs: 5_000, stock: 300, description: 'Manis alami', bundle_quantity: 1, bundle_price: 0 },
          { name: 'Sabun Habis', price: 1_000, cogs: 500, stock: 0 },
          { name: 'Sedikit Lagi', price: 2_500, cogs: 1_000, stock: 5 },
          { name: 'Roti Tawar', price: 12_000, cogs: 8_000, stock: 15 },
        ],
        discounts: [
          { name: 'Kopi separuh', code: 'HALF', type: 'individual_item', percentage: 50, product_index: 2 },
          { name: 'Hari merdeka', code: 'MERDEKA', type: 'for_all_item', percentage: 17 },
          { name: 'Gula hemat', code: 'GULA10', type: 'individual_item', percentage: 10, product_index: 3 },
        ],
        expenses: [
          { amount: 150_000, description: 'Listrik', date: '2025-03-01T00:00:00.000Z', category: 'tagihan', payment_method: 'transfer' },
          { amount: 75_500.5, description: 'Gas', date: '2025-03-01T23:59:59.999Z', category: 'operasional', payment_method: 'cash' },
          { amount: 20_000, description: null, date: '2025-03-03T16:30:00.000Z', category: null, payment_method: null },
          { amount: 1_250_000, description: 'Gaji Budi', date: '2025-03-03T03:15:00.000Z', category: 'gaji', payment_method: 'transfer' },
        ],
        sales,
      },
    ],
  };
}

let server: StandIn;
let token: string;
let store: string;
let productIds: number[];
const record: StoreRecord = freshStoreRecord();

beforeAll(async () => {
  server = await startStandIn();
  const { seeded } = await server.control('/reset', { fixture: fixture() });
  token = seeded.users[0].token;
  store = seeded.stores[0].id;
  productIds = seeded.stores[0].products;
  // The copy the device keeps: every row of the four lists, 100 a request.
  for (const resource of OFFLINE_RESOURCES) {
    for (let offset = 0; ; offset += 100) {
      const { body } = await server.get(`/${resource}?offset=${offset}&limit=100`, token, store);
      (record.rows[resource] as unknown[]).push(...body);
      if (body.length < 100) break;
    }
  }
  record.readyAt = new Date().toISOString();
}, 120_000);

afterAll(async () => {
  await server?.stop();
});

// Sums of fractions may be added in another order on the server; everything else must match exactly.
function rounded(value: unknown): unknown {
  if (typeof value === 'number') return Math.round(value * 1e6) / 1e6;
  if (Array.isArray(value)) return value.map(rounded);
  if (value && typeof value === 'object') return Object.fromEntries(Object.entries(value).map(([key, v]) => [key, rounded(v)]));
  return value;
}

type Resource = (typeof OFFLINE_RESOURCES)[number];

function device(resource: Resource | 'summary', kind: 'page' | 'list', query: string): { status: number; body: unknown } {
  const params = new URLSearchParams(query);
  try {
    if (resource === 'summary') return { status: 200, body: localSummary(record, params) };
    if (kind === 'list') return { status: 200, body: plainList(record, resource, params) };
    const page = localPage(record, resource, params);
    return page ? { status: 200, body: page } : { status: 400, body: { error: 'Pagination atau filter tidak valid.' } };
  } catch (error) {
    return { status: 400, body: { error: (error as Error).message } };
  }
}

async function compare(resource: Resource | 'summary', kind: 'page' | 'list', query: string) {
  const route = resource === 'summary' ? `/summary?${query}` : `/${resource}${kind === 'page' ? '/page' : ''}?${query}`;
  const online = await server.get(route, token, store);
  const offline = device(resource, kind, query);
  expect({ status: offline.status, body: rounded(offline.body) }, route).toEqual({ status: online.status, body: rounded(online.body) });
  return online.body;
}

describe('device pages against the server', () => {
  const pages: [Resource, string][] = [
    ['products', 'offset=0&limit=30'],
    ['products', 'offset=1&limit=2&view=catalog'],
    ['products', 'offset=0&limit=100&view=selector'],
    ['products', 'offset=0&limit=30&search=teh'],
    ['products', 'offset=0&limit=30&search=%20%20KOPI%20'],
    ['products', 'offset=0&limit=30&search=manis'],
    ['products', 'offset=50&limit=30'],
    ['products', 'offset=0&limit=101'],
    ['products', 'offset=1000001&limit=30'],
    ['products', 'offset=0&limit=30&product_id=0'],
    ['products', 'offset=0&limit=30&view=semua'],
    ['products', `offset=0&limit=30&search=${'a'.repeat(201)}`],
    ['transactions', 'offset=0&limit=30'],
    ['transactions', 'offset=30&limit=30'],
    ['transactions', 'offset=0&limit=100&start_date=2025-03-02&end_date=2025-03-02'],
    ['transactions', 'offset=0&limit=100&start_date=2025-03-01T16:30:00.000Z&end_date=2025-03-02T16:30:00.000Z'],
    ['transactions', 'offset=0&limit=100&end_date=2025-03-01'],
    ['transactions', 'offset=0&limit=100&search=1'],
    ['transactions', 'offset=0&limit=30&start_date=2025-03-03&end_date=2025-03-01'],
    ['transactions', 'offset=0&limit=30&start_date=kemarin'],
    ['expenses', 'offset=0&limit=30'],
    ['expenses', 'offset=0&limit=30&start_date=2025-03-01&end_date=2025-03-01'],
    ['expenses', 'offset=0&limit=30&search=gaji'],
    ['expenses', 'offset=0&limit=30&search=transfer'],
    ['discounts', 'offset=0&limit=30'],
    ['discounts', 'offset=0&limit=30&search=half'],
    ['discounts', 'offset=0&limit=30&product_id=3'],
  ];
  it.each(pages)('%s/page?%s', async (resource, query) => {
    await compare(resource, 'page', query);
  });

  it('pages by product and reads a sale that a voided one stands beside', async () => {
    const page = (await compare('products', 'page', `offset=0&limit=30&product_id=${productIds[2]}`)) as { total: number };
    expect(page.total).toBe(1);
    const sales = (await compare('transactions', 'page', 'offset=0&limit=100')) as { total: number; summary: { total: number } };
    expect(sales.total - sales.summary.total).toBe(2);
  });
});

describe('device plain lists against the server', () => {
  const lists: [Resource, string][] = [
    ['products', 'offset=0&limit=100'],
    ['products', 'offset=2&limit=3&search=a'],
    ['discounts', 'offset=0&limit=100'],
    ['transactions', 'offset=0&limit=20'],
    ['transactions', 'offset=5&limit=10&start_date=2025-03-02&end_date=2025-03-03'],
    ['transactions', 'offset=0&limit=100&search=2'],
  ];
  it.each(lists)('%s?%s', async (resource, query) => {
    await compare(resource, 'list', query);
  });
});

describe('the device summary against the server', () => {
  const periods = [
    '',
    'start_date=2025-03-02&end_date=2025-03-02',
    'start_date=2025-03-01&end_date=2025-03-02',
    'start_date=2025-03-03',
    'end_date=2025-03-01',
    'start_date=2025-04-01&end_date=2025-04-30',
    'start_date=2025-03-05&end_date=2025-03-01',
  ];
  it.each(periods)('summary?%s', async (query) => {
    await compare('summary', 'page', query);
  });
});
