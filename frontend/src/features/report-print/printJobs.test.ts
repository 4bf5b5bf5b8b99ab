// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { claimPrintJob, completePrintJob, getPrintJob, listPrintJobs, PRINT_JOB_REQUEST_MS } from './printJobs';
import { installFakePrintJobs, printJob, STORE, type FakePrintJobs } from './testSupport/fakePrintJobs';

vi.mock('@/lib/api/authHeaders', () => ({
  STORE_HEADER: 'X-Lumaro-Organization',
  // The web edition's headers name the store of the page; print jobs name their own.
  authHeaders: async (extra: Record<string, string>) => ({ ...extra, 'x-lumaro-organization': 'page-store', Authorization: 'Bearer t' }),
}));

let api: FakePrintJobs;
beforeEach(() => {
  api = installFakePrintJobs();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const answer = (body: string, status: number, type = 'application/json') => () => new Response(body, { status, headers: { 'Content-Type': type } });

describe('printJobsRequest through the four operations', () => {
  it.each([
    [409, '{"error":"x"}', 'Perintah cetak sudah diambil perangkat lain atau sudah diproses. Muat ulang status.'],
    [401, '{"error":"x"}', 'Sesi berakhir. Masuk kembali untuk mencetak laporan.'],
    [403, '{"error":"x"}', 'Akun ini tidak memiliki akses admin ke laporan toko ini.'],
    [410, '{"error":"x"}', 'Perintah cetak kedaluwarsa. Minta laporan baru dari AI.'],
    [500, '{"error":"Layanan cetak sedang sibuk."}', 'Layanan cetak sedang sibuk.'],
    [404, '{"message":"no"}', 'Perintah cetak belum dapat dimuat. Coba lagi.'],
    [502, '<html>Bad gateway</html>', 'Perintah cetak belum dapat dimuat. Coba lagi.'],
  ])('a %d answer fails with its text', async (status, body, text) => {
    api.intercept = answer(body, status);
    await expect(getPrintJob('j1', STORE)).rejects.toThrow(text);
    await expect(claimPrintJob('j1', STORE, 'd1')).rejects.toThrow(text);
  });

  it('sends the store header of the job, JSON only with a body, and never from the cache', async () => {
    const job = printJob();
    api.jobs.push(job);
    await getPrintJob(job.id, STORE);
    await claimPrintJob(job.id, STORE, 'd1');
    const [read, claim] = api.calls;
    expect(read.headers).toMatchObject({ 'x-lumaro-organization': STORE, accept: 'application/json', authorization: 'Bearer t' });
    expect(read.headers['content-type']).toBeUndefined();
    expect(read.method).toBe('GET');
    expect(claim).toMatchObject({ method: 'POST', body: { organization_id: STORE, device_id: 'd1' } });
    expect(claim.headers['content-type']).toBe('application/json');
    const init = vi.mocked(fetch).mock.calls[0][1]!;
    expect(init).toMatchObject({ credentials: 'include', cache: 'no-store' });
  });

  it('encodes the ids in the path and the query', async () => {
    api.intercept = answer('{"job":{"id":"a/b?c"}}', 200);
    await getPrintJob('a/b?c', 's&1');
    const url = String(vi.mocked(fetch).mock.calls[0][0]);
    expect(url).toContain('/ai-connect/print-jobs/a%2Fb%3Fc?organization_id=s%261');
  });

  it.each([
    ['no job', '{}'],
    ['another job', '{"job":{"id":"j2"}}'],
    ['a job that is not an object', '{"job":"j1"}'],
  ])('fails get, claim and complete answered with %s', async (_, body) => {
    api.intercept = answer(body, 200);
    for (const call of [getPrintJob('j1', STORE), claimPrintJob('j1', STORE, 'd'), completePrintJob('j1', STORE, 'd', 'submitted')]) {
      await expect(call).rejects.toThrow('Identitas perintah cetak tidak sesuai.');
    }
  });

  it('sends a failure reason only when one is given', async () => {
    api.intercept = answer('{"job":{"id":"j1"}}', 200);
    await completePrintJob('j1', STORE, 'd', 'submitted');
    await completePrintJob('j1', STORE, 'd', 'failed', 'printer_unavailable');
    expect(api.calls.map((call) => call.body)).toEqual([
      { organization_id: STORE, device_id: 'd', status: 'submitted' },
      { organization_id: STORE, device_id: 'd', status: 'failed', failure_reason: 'printer_unavailable' },
    ]);
    expect(api.calls[0].path).toBe('/ai-connect/print-jobs/j1/complete');
  });

  it('lists at most 20 thermal jobs and refuses a list that is not one', async () => {
    api.jobs.push(...Array.from({ length: 25 }, () => printJob()));
    const jobs = await listPrintJobs(STORE);
    expect(jobs.map((job) => job.id)).toEqual(api.jobs.slice(0, 20).map((job) => job.id));
    expect(Object.fromEntries(api.calls[0].query)).toEqual({ organization_id: STORE, delivery: 'thermal' });
    api.intercept = answer('{"jobs":{"0":{}}}', 200);
    await expect(listPrintJobs(STORE)).rejects.toThrow('Daftar perintah cetak tidak valid.');
  });

  it('gives up after 15 seconds with the platform abort, and at once on the caller’s abort', async () => {
    vi.useFakeTimers();
    api.intercept = (call) => new Promise<Response>((_, reject) => {
      const signal = vi.mocked(fetch).mock.calls.at(-1)![1]!.signal!;
      signal.addEventListener('abort', () => reject(signal.reason));
      void call;
    });
    const slow = getPrintJob('j1', STORE);
    const outcome = expect(slow).rejects.toMatchObject({ name: 'AbortError' });
    await vi.advanceTimersByTimeAsync(PRINT_JOB_REQUEST_MS - 1);
    expect(api.calls).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await outcome;

    const caller = new AbortController();
    caller.abort(new Error('page left'));
    await expect(getPrintJob('j1', STORE, caller.signal)).rejects.toThrow('page left');
    expect(api.calls).toHaveLength(1);
  });
});
