import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';

let s: TestServices;
let shop: SeededShop;
const admin = () => shop.users[0];
const cashier = () => shop.users[1];
const outsider = () => shop.users[2];
const storeId = () => shop.stores[0].id;
const JOBS = '/api/ai-connect/print-jobs';
const MINUTE = 60_000;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(aiShopFixture());
  await pinClock(0);
});

type User = SeededShop['users'][number];
const pinClock = (afterMs: number) => s.control('POST', '/clock', { now: new Date(AI_NOW.getTime() + afterMs).toISOString() });

// A job made the way users make them: the assistant proposes the print and the user confirms it.
async function printJob(question: string, user: User = admin()): Promise<string> {
  const conversation = (await s.api('POST', '/api/ai/conversations', user.token, { body: { organization_id: storeId() } })).json.id;
  const answer = await s.api('POST', '/api/ai/chat', user.token, {
    headers: { accept: 'text/event-stream' },
    body: { id: randomUUID(), conversation_id: conversation, organization_id: storeId(), mode: 'free', message: question },
  });
  const action = JSON.parse(/^event: action\r?\ndata: (.*)$/m.exec(answer.text)![1]);
  const confirmed = await s.api('POST', `/api/ai/actions/${action.id}/confirm`, user.token, { body: { approved: true } });
  return JSON.parse(confirmed.json.result.content[0].text).job_id;
}

const list = (user: User = admin(), query = `organization_id=${storeId()}&delivery=thermal`) => s.api('GET', `${JOBS}?${query}`, user.token);
const get = (id: string, user: User = admin()) => s.api('GET', `${JOBS}/${id}?organization_id=${storeId()}`, user.token);
const claim = (id: string, device: string, user: User = admin()) =>
  s.api('POST', `${JOBS}/${id}/claim`, user.token, { body: { organization_id: storeId(), device_id: device } });
const complete = (id: string, device: string, body: Record<string, unknown>, user: User = admin()) =>
  s.api('POST', `${JOBS}/${id}/complete`, user.token, { body: { organization_id: storeId(), device_id: device, ...body } });

describe('listing and reading print jobs', () => {
  it("lists the admin's jobs of the store with their report, A4 ones only outside the thermal delivery", async () => {
    const weekly = await printJob('cetak laporan mingguan 58mm');
    const monthly = await printJob('cetak laporan bulanan a4');

    const thermal = await list();
    expect(thermal.status).toBe(200);
    expect(thermal.json.jobs.map((job: { id: string }) => job.id)).toEqual([weekly]);
    const [job] = thermal.json.jobs;
    expect(job).toMatchObject({
      status: 'pending',
      paper: '58mm',
      organization_id: storeId(),
      user_id: admin().id,
      claimed_by: null,
      expires_at: new Date(AI_NOW.getTime() + 30 * MINUTE).toISOString(),
    });
    expect(job.report).toMatchObject({ store_id: storeId(), store_name: 'Warung Sari', period: { kind: 'weekly', time_zone: 'Asia/Jakarta' } });
    expect(job.report.daily).toHaveLength(7);

    const all = await list(admin(), `organization_id=${storeId()}`);
    expect(all.json.jobs.map((each: { id: string }) => each.id).sort()).toEqual([weekly, monthly].sort());
    expect((await get(monthly)).json.job).toMatchObject({ id: monthly, paper: 'a4', status: 'pending' });
  });

  it.each([
    ['a cashier of the store', () => cashier(), 403],
    ['a user of no store of it', () => outsider(), 403],
  ])('refuses %s', async (_, user, status) => {
    const id = await printJob('cetak laporan mingguan 80mm');
    expect((await list(user())).status).toBe(status);
    expect((await get(id, user())).status).toBe(status);
    expect((await claim(id, randomUUID(), user())).status).toBe(status);
  });

  it("answers another admin's job, and an unknown one, as not found", async () => {
    const id = await printJob('cetak laporan mingguan 80mm');
    const cashierJob = await printJob('cetak laporan mingguan 58mm', cashier());
    expect((await get(cashierJob)).status).toBe(404);
    expect((await claim(cashierJob, randomUUID())).status).toBe(404);
    expect((await get(randomUUID())).status).toBe(404);
    expect((await list()).json.jobs.map((job: { id: string }) => job.id)).toEqual([id]);
    expect((await s.api('GET', `${JOBS}?organization_id=${storeId()}`, null)).status).toBe(401);
  });
});

describe('claiming a print job', () => {
  it('gives a pending job to the first device and answers 409 to every later claim', async () => {
    const id = await printJob('cetak laporan mingguan 58mm');
    const first = randomUUID();
    const claimed = await claim(id, first);
    expect(claimed.status).toBe(200);
    expect(claimed.json.job).toMatchObject({ id, status: 'claimed', claimed_by: first });
    expect((await claim(id, randomUUID())).status).toBe(409);
    expect((await claim(id, first)).status).toBe(409);
    expect((await get(id)).json.job.claimed_by).toBe(first);
  });

  it('lets exactly one of several devices claiming at once win', async () => {
    const id = await printJob('cetak laporan mingguan 58mm');
    const devices = Array.from({ length: 6 }, () => randomUUID());
    const answers = await Promise.all(devices.map((device) => claim(id, device)));
    expect(answers.map((answer) => answer.status).sort()).toEqual([200, 409, 409, 409, 409, 409]);
    const winner = devices[answers.findIndex((answer) => answer.status === 200)];
    expect((await get(id)).json.job.claimed_by).toBe(winner);
  });

  it.each([
    [29 * MINUTE, 200],
    [30 * MINUTE, 410],
  ])('%d ms after its creation answers %d', async (after, status) => {
    const id = await printJob('cetak laporan mingguan 58mm');
    await pinClock(after);
    const answer = await claim(id, randomUUID());
    expect(answer.status).toBe(status);
    expect((await get(id)).json.job.status).toBe(status === 200 ? 'claimed' : 'pending');
  });

  it.each([
    ['no device', { device_id: undefined }],
    ['an empty device', { device_id: '' }],
    ['no store', { organization_id: undefined }],
  ])('refuses a claim with %s', async (_, body) => {
    const id = await printJob('cetak laporan mingguan 58mm');
    const answer = await s.api('POST', `${JOBS}/${id}/claim`, admin().token, {
      body: { organization_id: storeId(), device_id: randomUUID(), ...body },
    });
    expect(answer.status).toBe(400);
    expect((await get(id)).json.job.status).toBe('pending');
  });
});

describe('completing a print job', () => {
  it('takes the outcome only from the device that claimed the job, once', async () => {
    const id = await printJob('cetak laporan mingguan 58mm');
    const device = randomUUID();
    expect((await complete(id, device, { status: 'submitted' })).status).toBe(409); // still pending
    await claim(id, device);
    expect((await complete(id, randomUUID(), { status: 'submitted' })).status).toBe(409);
    const done = await complete(id, device, { status: 'submitted' });
    expect(done.status).toBe(200);
    expect(done.json.job).toMatchObject({ id, status: 'submitted', claimed_by: device, failure_reason: null });
    expect((await complete(id, device, { status: 'failed', failure_reason: 'delivery_unknown' })).status).toBe(409);
    expect((await get(id)).json.job.status).toBe('submitted');
  });

  it.each([
    [{ status: 'failed', failure_reason: 'printer_unavailable' }, 200, 'failed'],
    [{ status: 'failed', failure_reason: 'delivery_unknown' }, 200, 'failed'],
    [{ status: 'failed' }, 200, 'failed'],
    [{ status: 'submitted', failure_reason: 'delivery_unknown' }, 400, 'claimed'],
    [{ status: 'failed', failure_reason: 'paper_out' }, 400, 'claimed'],
    [{ status: 'claimed' }, 400, 'claimed'],
  ])('%j answers %d and leaves the job %s', async (body, status, after) => {
    const id = await printJob('cetak laporan mingguan 80mm');
    const device = randomUUID();
    await claim(id, device);
    const answer = await complete(id, device, body);
    expect(answer.status).toBe(status);
    const job = (await get(id)).json.job;
    expect(job.status).toBe(after);
    if (status === 200) expect(job.failure_reason).toBe(body.failure_reason ?? null);
  });
});
