// The summary dashboard against the stand-in services: a shop with 13 months of sales, each period tab's
// caption, figures and chart series checked against the service's own report, refusals, a failed load,
// a late answer, the custom range, and the chart following the theme and the window size.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Page } from '@playwright/test';
import { expect as baseExpect, test as base } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

// The dashboard's chunk carries the chart library and every test waits for the service's answers: on a
// busy machine the default five seconds are too short for either.
const expect = baseExpect.configure({ timeout: 15_000 });

const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-ringkasan-123';
const DAY_MS = 86_400_000;
// Wednesday 18 March 2026, 10:00 in Jakarta. Sales are rung up at 12:00 local time (05:00 UTC), so the
// device's calendar day and the service's UTC day agree.
const NOW = new Date('2026-03-18T10:00:00+07:00');
const TODAY = '2026-03-18';
const FIRST_DAY = Date.UTC(2025, 1, 10);
const SALE_DAYS = (Date.UTC(2026, 2, 18) - FIRST_DAY) / DAY_MS + 1;
const WIDE = { width: 1280, height: 800 };
const NARROW = { width: 390, height: 844 };
const LIGHT_SERIES = ['#5fc7bd', '#9acb4b', '#ff5a1f'];
const DARK_SERIES = ['#67e8dc', '#bef264', '#ff7a3d'];
const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'Mei', 'Jun', 'Jul', 'Agu', 'Sep', 'Okt', 'Nov', 'Des'];

const PRODUCTS = [
  { name: 'Kopi Susu', price: 18_000, cogs: 9_000, stock: 100_000 },
  { name: 'Roti Bakar', price: 25_000, cogs: 15_000, stock: 100_000 },
  { name: 'Teh Manis', price: 8_000, cogs: 3_000, stock: 100_000 },
  { name: 'Air Mineral', price: 5_000, cogs: 2_000, stock: 100_000 },
];

// Periods as the device's calendar gives them on TODAY.
const TABS = [
  { tab: 'Semua', caption: 'Semua Data', start: undefined, mode: 'month' },
  { tab: 'Harian', caption: '7 Hari Terakhir', start: '2026-03-12', mode: 'day' },
  { tab: 'Mingguan', caption: '4 Minggu Terakhir', start: '2026-02-19', mode: 'day' },
  { tab: 'Bulanan', caption: '12 Bulan Terakhir', start: '2025-04-01', mode: 'month' },
  { tab: 'Tahunan', caption: '5 Tahun Terakhir', start: '2022-01-01', mode: 'month' },
  { tab: '3 Tahun', caption: '3 Tahun Terakhir (Per Kuartal)', start: '2024-01-01', mode: 'month' },
  { tab: '5 Tahun', caption: '5 Tahun Terakhir (Per Semester)', start: '2022-01-01', mode: 'month' },
] as const;

interface ChartPoint {
  date: string;
  revenue: number;
  profit: number;
  expenses: number;
}

interface Report {
  total_revenue: number;
  total_profit: number;
  average_transaction: number;
  total_expenses: number;
  chart_data: ChartPoint[];
  top_5_products: { product_name: string; total_revenue: number }[];
}

interface Shop {
  admin: { email: string; token: string };
  storeId: string;
  members: Record<string, { email: string; token: string }>;
}

const isoDay = (offset: number) => new Date(FIRST_DAY + offset * DAY_MS).toISOString().slice(0, 10);

// Daily sales over 13 months with quiet days, a second sale now and then, a voided sale, weekly rent.
function salesFixture() {
  const sales: Record<string, unknown>[] = [];
  for (let day = 0; day < SALE_DAYS; day += 1) {
    if (day % 5 === 3) continue;
    const noon = new Date(FIRST_DAY + day * DAY_MS + 5 * 3_600_000).toISOString();
    sales.push({ items: [{ product: day % 3, quantity: 1 + (day % 4) }], created_at: noon });
    if (day % 9 === 0) sales.push({ items: [{ product: 3, quantity: 1 }], payment_method: 'qris', created_at: noon });
  }
  sales.push({ items: [{ product: 1, quantity: 40 }], created_at: `${TODAY}T04:00:00.000Z`, void_reason: 'Salah input kasir' });
  const expenses = [];
  for (let day = 0; day < SALE_DAYS; day += 7) {
    expenses.push({
      amount: 150_000,
      description: 'Sewa mingguan',
      category: 'operasional',
      payment_method: 'cash',
      date: `${isoDay(day)}T00:00:00.000Z`,
    });
  }
  return { sales, expenses };
}

async function seedShop(request: APIRequestContext, extraMembers: Record<string, 'admin' | 'user'> = {}, withSales = true): Promise<Shop> {
  const tag = randomUUID();
  const email = `pemilik-${tag}@toko.test`;
  const extra = Object.entries(extraMembers).map(([name, role]) => ({ name, role, email: `${name}-${tag}@toko.test` }));
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [
          { email, password: PASSWORD, name: 'Pemilik Toko' },
          ...extra.map((m) => ({ email: m.email, password: PASSWORD, name: m.name })),
        ],
        stores: [
          {
            name: 'Toko Ringkasan',
            members: [{ email, role: 'admin' }, ...extra.map((m) => ({ email: m.email, role: m.role }))],
            products: PRODUCTS,
            ...(withSales ? salesFixture() : {}),
          },
        ],
      },
    },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  const token = (address: string) => seeded.users.find((u: { email: string }) => u.email === address).token as string;
  return {
    admin: { email, token: token(email) },
    storeId: seeded.stores[0].id,
    members: Object.fromEntries(extra.map((m) => [m.name, { email: m.email, token: token(m.email) }])),
  };
}

async function serviceReport(request: APIRequestContext, shop: Shop, start?: string): Promise<Report> {
  const query = start ? `?start_date=${start}&end_date=${TODAY}` : '';
  const answer = await request.get(`${API_URL}/summary${query}`, {
    headers: { Authorization: `Bearer ${shop.admin.token}`, 'X-Lumaro-Organization': shop.storeId, Accept: 'application/json' },
  });
  expect(answer.ok()).toBe(true);
  return answer.json();
}

async function summaryRequests(request: APIRequestContext, email: string) {
  const log = (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(email)}`)).json()) as {
    method: string;
    path: string;
    query: Record<string, string>;
    status: number | null;
  }[];
  return log.filter((entry) => entry.method === 'GET' && entry.path === '/summary');
}

async function openDashboard(page: Page, edition: string, email: string) {
  await page.clock.setFixedTime(NOW);
  await page.emulateMedia({ reducedMotion: 'reduce' });
  expect((await callSignIn(page, edition, '/sign-in/email', { email, password: PASSWORD })).status).toBe(200);
  await page.goto('/ringkasan');
  // The dashboard's chunk carries the chart library: on a busy machine it takes a while to arrive.
  await expect(page.getByText('Memuat halaman...')).toHaveCount(0, { timeout: 20_000 });
  await expect(page.getByRole('status', { name: 'Memuat ringkasan' })).toHaveCount(0, { timeout: 20_000 });
}

const rupiah = (value: number) => `Rp ${new Intl.NumberFormat('id-ID').format(value)}`;

// The trend rows the chart must draw for a report: per day up to 62 days of data, else per month.
function expectedTrend(points: ChartPoint[]) {
  const dates = points.map((p) => p.date).sort();
  const first = dates[0];
  const last = dates[dates.length - 1];
  const monthly = (Date.parse(last) - Date.parse(first)) / DAY_MS > 62;
  const sums = new Map<string, [number, number, number]>();
  for (const point of points) {
    const key = point.date.slice(0, monthly ? 7 : 10);
    const sum = sums.get(key) ?? [0, 0, 0];
    sums.set(key, [sum[0] + point.revenue, sum[1] + point.profit, sum[2] + point.expenses]);
  }
  const keys: string[] = [];
  if (monthly) {
    for (
      let month = new Date(`${first.slice(0, 7)}-01T00:00:00Z`);
      month.toISOString().slice(0, 7) <= last.slice(0, 7);
      month.setUTCMonth(month.getUTCMonth() + 1)
    ) {
      keys.push(month.toISOString().slice(0, 7));
    }
  } else {
    for (let day = Date.parse(first); day <= Date.parse(last); day += DAY_MS) keys.push(new Date(day).toISOString().slice(0, 10));
  }
  const rows = keys.map((key) => sums.get(key) ?? [0, 0, 0]);
  const lastKey = keys[keys.length - 1];
  const lastLabel = monthly
    ? `${SHORT_MONTHS[Number(lastKey.slice(5, 7)) - 1]} ${lastKey.slice(2, 4)}`
    : `${Number(lastKey.slice(8, 10))} ${SHORT_MONTHS[Number(lastKey.slice(5, 7)) - 1]}`;
  return { monthly, lastLabel, series: [0, 1, 2].map((index) => rows.map((row) => row[index])) };
}

// The drawn chart: each series line's vertices (by stroke colour), the text labels and the SVG size.
async function drawnChart(page: Page) {
  return page.getByTestId('finance-chart-plot').evaluate((plot) => {
    const svg = plot.querySelector('svg');
    const all = (selector: string) => Array.from(svg?.querySelectorAll(selector) ?? []);
    const lines: Record<string, number[][]> = {};
    for (const path of all('path[fill="none"][stroke-width="2"]')) {
      const numbers = (path.getAttribute('d')?.match(/-?\d+(?:\.\d+)?/g) ?? []).map(Number);
      const vertices: number[][] = [];
      for (let i = 0; i + 1 < numbers.length; i += 2) vertices.push([numbers[i], numbers[i + 1]]);
      lines[path.getAttribute('stroke') ?? ''] = vertices;
    }
    return {
      lines,
      dashed: all('path[stroke-dasharray][stroke-width="2"]').map((path) => path.getAttribute('stroke')),
      labels: all('text').map((text) => text.textContent ?? ''),
      width: Number(svg?.getAttribute('width') ?? 0),
    };
  });
}

// The lines share one linear value axis: every vertex lies where its value puts it.
function expectSeriesDrawn(lines: Record<string, number[][]>, colours: string[], series: number[][]) {
  const drawn = colours.map((colour) => lines[colour]);
  drawn.forEach((vertices, index) => expect(vertices, `series ${index} in ${colours[index]}`).toHaveLength(series[index].length));
  const pairs = drawn.flatMap((vertices, index) => vertices.map(([, y], point) => [series[index][point], y]));
  const low = pairs.reduce((a, b) => (b[0] < a[0] ? b : a));
  const high = pairs.reduce((a, b) => (b[0] > a[0] ? b : a));
  const pixelsPerRupiah = (low[1] - high[1]) / (high[0] - low[0]);
  for (const [value, y] of pairs) expect(Math.abs(low[1] - (value - low[0]) * pixelsPerRupiah - y)).toBeLessThan(0.6);
  const xs = drawn[0].map(([x]) => x);
  for (const vertices of drawn) expect(vertices.map(([x]) => x)).toEqual(xs);
}

async function expectFigures(page: Page, report: Report, caption: string) {
  const sales = page.getByRole('region', { name: 'Penjualan toko' });
  await expect(sales.getByTestId('summary-caption')).toHaveText(caption);
  await expect(sales.locator('.summary-panel__figure')).toHaveText(rupiah(report.total_revenue));
  const count = report.average_transaction > 0 ? Math.round(report.total_revenue / report.average_transaction) : 0;
  await expect(sales.locator('dd')).toHaveText([
    new Intl.NumberFormat('id-ID').format(count),
    rupiah(Math.round(report.average_transaction)),
  ]);
  const profit = page.getByRole('region', { name: 'Total profit' });
  await expect(profit.locator('.summary-panel__figure')).toHaveText(rupiah(report.total_profit));
  const margin = report.total_revenue > 0 ? (report.total_profit / report.total_revenue) * 100 : 0;
  await expect(profit).toContainText(`Margin profit${margin.toFixed(2)}%`);
  await expect(page.getByRole('region', { name: 'Pengeluaran' }).locator('.summary-panel__figure')).toHaveText(
    rupiah(report.total_expenses),
  );
}

// The shop with a year of sales is seeded once per worker: the tests that use it only read it (their
// faults are for its owner and used up within the test).
const test = base.extend<object, { salesShop: Shop }>({
  salesShop: [
    async ({ playwright }, use) => {
      const request = await playwright.request.newContext();
      await use(await seedShop(request));
      await request.dispose();
    },
    { scope: 'worker', timeout: 60_000 },
  ],
});

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL, timezoneId: 'Asia/Jakarta', locale: 'id-ID' });
test.describe.configure({ timeout: 120_000 });

test("every period tab shows the service's figures and draws its series", async ({ page, request, edition, salesShop: shop }) => {
  test.setTimeout(180_000);
  await page.setViewportSize(WIDE);
  await openDashboard(page, edition, shop.admin.email);
  await expect(page.getByRole('heading', { name: 'Ringkasan', exact: true })).toBeVisible();

  for (const { tab, caption, start, mode } of TABS) {
    const before = (await summaryRequests(request, shop.admin.email)).length;
    if (tab !== 'Semua') await page.getByRole('tab', { name: tab, exact: true }).click();
    await expect(page.getByRole('tab', { name: tab, exact: true })).toHaveAttribute('aria-selected', 'true');
    await expect.poll(async () => (await summaryRequests(request, shop.admin.email)).length).toBeGreaterThan(tab === 'Semua' ? 0 : before);
    const sent = (await summaryRequests(request, shop.admin.email)).at(-1)!;
    expect(sent.query, tab).toEqual(start ? { start_date: start, end_date: TODAY } : {});
    await expect(page.locator('.summary-page')).toHaveAttribute('aria-busy', 'false');

    const report = await serviceReport(request, shop, start);
    await expectFigures(page, report, caption);
    const trend = expectedTrend(report.chart_data);
    expect(trend.monthly, tab).toBe(mode === 'month');
    await expect(page.getByText(mode === 'month' ? 'Total per bulan · dalam rupiah' : 'Total per hari · dalam rupiah')).toBeVisible();
    await expect.poll(async () => (await drawnChart(page)).lines[LIGHT_SERIES[0]]?.length, tab).toBe(trend.series[0].length);
    const chart = await drawnChart(page);
    expectSeriesDrawn(chart.lines, LIGHT_SERIES, trend.series);
    expect(chart.dashed).toEqual([LIGHT_SERIES[2]]);
    expect(chart.labels).toContain(trend.lastLabel);

    const ranking = page.getByRole('region', { name: 'Produk penggerak omzet' }).getByRole('listitem');
    await expect(ranking.first()).toContainText(report.top_5_products[0].product_name);
    await expect(ranking.first()).toContainText(rupiah(report.top_5_products[0].total_revenue));
  }

  // "Harian" holds six whole days before today at most: never enough for a projection.
  await page.getByRole('tab', { name: 'Harian', exact: true }).click();
  await expect(page.getByText('Data belum cukup untuk proyeksi yang berguna.')).toBeVisible();
  await page.getByRole('tab', { name: 'Mingguan', exact: true }).click();
  const projection = page.getByRole('region', { name: 'Proyeksi 7 hari ke depan' });
  await expect(projection.getByText('Perkiraan pendapatan')).toBeVisible();
  await projection.getByText('Cara menghitung proyeksi').click();
  await expect(projection).toContainText('Rata-rata 27 hari penuh (2026-02-19–2026-03-17) × 7.');
});

test('the activity strip names a day and its revenue; a custom range asks for exactly its dates', async ({
  page,
  request,
  edition,
  salesShop: shop,
}) => {
  await page.setViewportSize(WIDE);
  await openDashboard(page, edition, shop.admin.email);
  const sales = page.getByRole('region', { name: 'Penjualan toko' });
  await expect(sales.getByText('36 hari tercatat terakhir')).toBeVisible();
  const bars = sales.getByRole('button', { name: /^\d{1,2} [A-Z][a-z]{2} \d{4}: Rp / });
  await expect(bars).toHaveCount(36);
  const last = await serviceReport(request, shop, '2026-03-18');
  await bars.last().hover();
  await expect(bars.last()).toHaveAttribute('aria-pressed', 'true');
  await expect(bars.last()).toHaveAccessibleName(`18 Mar 2026: ${rupiah(last.total_revenue)}`);
  await expect(sales.getByText('18 Mar 2026', { exact: true })).toBeVisible();
  await page.mouse.move(5, 5);
  await expect(sales.getByText('Arahkan atau pilih batang')).toBeVisible();

  const before = (await summaryRequests(request, shop.admin.email)).length;
  await page.getByRole('tab', { name: 'Kustom', exact: true }).click();
  const calendar = page.getByRole('application', { name: /^Pilih periode kustom/ });
  await expect(calendar).toBeVisible();
  await expect(sales.getByTestId('summary-caption')).toHaveText('Periode Kustom');
  await expect(page.getByText('Pilih tanggal mulai dan akhir untuk melihat ringkasan.')).toBeVisible();
  await expect(sales.locator('.summary-panel__figure')).toHaveText('Rp 0');
  await calendar.getByRole('button', { name: 'Previous' }).click();
  await calendar.getByRole('button', { name: 'Previous' }).click();
  await calendar.getByRole('button', { name: 'Kamis, 1 Januari 2026' }).click();
  await calendar.getByRole('button', { name: 'Sabtu, 31 Januari 2026' }).click();
  await expect(sales.getByTestId('summary-caption')).toHaveText('1 Jan 2026 - 31 Jan 2026');
  const sent = (await summaryRequests(request, shop.admin.email)).slice(before);
  expect(sent.map((entry) => entry.query)).toEqual([{ start_date: '2026-01-01', end_date: '2026-01-31' }]);
  const january = await (
    await request.get(`${API_URL}/summary?start_date=2026-01-01&end_date=2026-01-31`, {
      headers: { Authorization: `Bearer ${shop.admin.token}`, 'X-Lumaro-Organization': shop.storeId },
    })
  ).json();
  await expectFigures(page, january, '1 Jan 2026 - 31 Jan 2026');
});

test('a late answer for an earlier period does not replace the figures of the current one', async ({
  page,
  request,
  edition,
  salesShop: shop,
}) => {
  await page.setViewportSize(WIDE);
  await openDashboard(page, edition, shop.admin.email);
  await expect(page.locator('.summary-page')).toHaveAttribute('aria-busy', 'false');
  await request.post(`${CONTROL}/faults`, { data: { method: 'GET', path: '/summary', user: shop.admin.email, delay_ms: 1_500, count: 1 } });
  const late = page.waitForResponse((response) => response.url().includes('/summary?start_date=2025-04-01'));
  await page.getByRole('tab', { name: 'Bulanan', exact: true }).click();
  await page.getByRole('tab', { name: 'Harian', exact: true }).click();
  const daily = await serviceReport(request, shop, '2026-03-12');
  await expectFigures(page, daily, '7 Hari Terakhir');
  // The answer for "Bulanan" has reached the page and had its turn on the script thread.
  await (await late).finished();
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
  await expectFigures(page, daily, '7 Hari Terakhir');
});

test('a failed load shows its text and "Coba lagi" loads again', async ({ page, request, edition, salesShop: shop }) => {
  await page.setViewportSize(WIDE);
  await request.post(`${CONTROL}/faults`, {
    data: {
      method: 'GET',
      path: '/summary',
      user: shop.admin.email,
      status: 503,
      body: { error: 'Layanan ringkasan sedang dirawat.' },
      count: 1,
    },
  });
  await openDashboard(page, edition, shop.admin.email);
  await expect(page.getByRole('heading', { name: 'Ringkasan belum dapat dimuat' })).toBeVisible();
  await expect(page.getByRole('alert')).toHaveText('Layanan ringkasan sedang dirawat.');
  // The period controls stay, so another period can be chosen from the error view.
  await expect(page.getByRole('tablist', { name: 'Periode Waktu' })).toBeVisible();
  await page.getByRole('button', { name: 'Coba lagi' }).click();
  await expectFigures(page, await serviceReport(request, shop), 'Semua Data');
});

test('a member is kept off the dashboard without asking for the summary', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, { kasir: 'user' }, false);
  await openDashboard(page, edition, shop.members.kasir.email);
  await expect(page).toHaveURL(/\/kasir$/);
  await expect(page.getByRole('heading', { name: 'Kasir', exact: true })).toBeVisible();
  expect(await summaryRequests(request, shop.members.kasir.email)).toEqual([]);
  const headers = { Authorization: `Bearer ${shop.members.kasir.token}`, 'X-Lumaro-Organization': shop.storeId };
  expect((await request.get(`${API_URL}/summary`, { headers })).status()).toBe(403);
});

test("an admin demoted while the dashboard is open is refused with the service's text", async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, { wakil: 'admin' }, false);
  await openDashboard(page, edition, shop.members.wakil.email);
  await expect(page.getByText('Catat transaksi pertama atau pilih periode lain untuk melihat perkembangan toko.')).toBeVisible();
  await expect(page.getByText('Belum ada aktivitas penjualan')).toBeVisible();
  await expect(page.getByText('Saran akan muncul setelah ada penjualan produk.')).toBeVisible();

  const owner = { Authorization: `Bearer ${shop.admin.token}`, 'X-Lumaro-Organization': shop.storeId, Accept: 'application/json' };
  const members = await (await request.get(`${API_URL}/organizations/${shop.storeId}/members`, { headers: owner })).json();
  const wakil = members.find((m: { user: { email: string } }) => m.user.email === shop.members.wakil.email);
  expect(
    (await request.patch(`${API_URL}/organizations/${shop.storeId}/members/${wakil.id}`, { headers: owner, data: { role: 'user' } })).ok(),
  ).toBe(true);
  await page.getByRole('tab', { name: 'Harian', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Ringkasan belum dapat dimuat' })).toBeVisible();
  await expect(page.getByRole('alert')).toHaveText('Akun Anda tidak memiliki akses admin ke Ringkasan toko ini.');
  await expect(page.getByText('Rp 0')).toHaveCount(0);
});

test('the chart redraws in the dark theme colours and follows the window size', async ({ page, request, edition, salesShop: shop }) => {
  await page.setViewportSize(WIDE);
  await openDashboard(page, edition, shop.admin.email);
  const trend = expectedTrend((await serviceReport(request, shop)).chart_data);
  await expect.poll(async () => (await drawnChart(page)).lines[LIGHT_SERIES[0]]?.length).toBe(trend.series[0].length);
  const wide = await drawnChart(page);

  await page.getByRole('button', { name: /Pemilik Toko/ }).click();
  await page.getByRole('button', { name: 'Light' }).click();
  await expect(page.locator('html')).toHaveClass(/dark/);
  await page.keyboard.press('Escape');
  await expect.poll(async () => Object.keys((await drawnChart(page)).lines).sort()).toEqual([...DARK_SERIES].sort());
  expectSeriesDrawn((await drawnChart(page)).lines, DARK_SERIES, trend.series);

  await page.setViewportSize({ width: 1600, height: 900 });
  await expect.poll(async () => (await drawnChart(page)).width).toBeGreaterThan(wide.width + 100);
  expectSeriesDrawn((await drawnChart(page)).lines, DARK_SERIES, trend.series);

  // Narrow: the trend sits below the other panels with a plot at least 240 px high, and still redraws.
  await page.setViewportSize(NARROW);
  const plot = page.getByTestId('finance-chart-plot');
  await plot.scrollIntoViewIfNeeded();
  await expect.poll(async () => (await plot.boundingBox())?.height ?? 0).toBeGreaterThanOrEqual(240);
  const profitBox = (await page.getByRole('region', { name: 'Total profit' }).boundingBox())!;
  expect((await plot.boundingBox())!.y).toBeGreaterThan(profitBox.y + profitBox.height);
  await expect.poll(async () => (await drawnChart(page)).width).toBeLessThan(wide.width);
  expectSeriesDrawn((await drawnChart(page)).lines, DARK_SERIES, trend.series);
});

test('the chart library arrives with the dashboard and not before', async ({ page, edition, salesShop: shop }) => {
  await page.setViewportSize(WIDE);
  const chartChunks: string[] = [];
  page.on('response', async (response) => {
    if (!response.url().endsWith('.js')) return;
    // ECharts leaves this attribute name in its code.
    if ((await response.text().catch(() => '')).includes('_echarts_instance_')) chartChunks.push(new URL(response.url()).pathname);
  });
  await page.clock.setFixedTime(NOW);
  expect((await callSignIn(page, edition, '/sign-in/email', { email: shop.admin.email, password: PASSWORD })).status).toBe(200);
  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir', exact: true })).toBeVisible({ timeout: 20_000 });
  expect(chartChunks).toEqual([]);
  await page.getByRole('navigation', { name: 'Navigasi' }).getByRole('button', { name: 'Ringkasan' }).click();
  await expect(page.getByRole('tablist', { name: 'Periode Waktu' })).toBeVisible({ timeout: 20_000 });
  await expect.poll(() => chartChunks).toEqual([expect.stringMatching(/^\/assets\/RingkasanPage-[\w-]+\.js$/)]);
});
