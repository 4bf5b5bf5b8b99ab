// The report print jobs under /ai-connect/print-jobs: a store admin's own jobs listed and read, claimed by one
// device, and completed by the device that claimed them.
import { z } from 'zod';
import type { ApiContext } from '../../api/context.js';
import { Reply, type Router } from '../../http/router.js';
import { claimPrintJob, completePrintJob, FAILURE_REASONS, findPrintJob, listPrintJobs, type JobScope } from '../tools/print-jobs.js';
import { aiCaller } from './identity.js';

export const PRINT_JOBS_PATH = '/ai-connect/print-jobs';

const refused = (status: number, error: string) => new Reply(status, { error });
const INVALID_REQUEST = refused(400, 'Permintaan cetak tidak valid.');
const NOT_ADMIN = refused(403, 'Hanya admin toko yang dapat mencetak laporan.');
const NOT_FOUND = refused(404, 'Perintah cetak tidak ditemukan.');
const TAKEN = refused(409, 'Perintah cetak sudah diambil atau diproses.');
const EXPIRED = refused(410, 'Perintah cetak kedaluwarsa.');

const storeId = z.string().trim().min(1).max(200);
const deviceId = z.string().trim().min(1).max(200);
const claimBody = z.object({ organization_id: storeId, device_id: deviceId });
const completeBody = z
  .object({
    organization_id: storeId,
    device_id: deviceId,
    status: z.enum(['submitted', 'failed']),
    failure_reason: z.enum(FAILURE_REASONS).optional(),
  })
  .refine((body) => body.status === 'failed' || body.failure_reason === undefined);

// The caller's scope in the store, when the caller is one of its admins.
async function adminScope(c: ApiContext, organizationId: unknown): Promise<JobScope | Reply> {
  const session = await aiCaller(c);
  if (session instanceof Reply) return session;
  const store = storeId.safeParse(organizationId);
  if (!store.success) return INVALID_REQUEST;
  if (c.memberRole(store.data, session.user.id) !== 'admin') return NOT_ADMIN;
  return { organizationId: store.data, userId: session.user.id };
}

export function printJobRoutes(r: Router<ApiContext>): void {
  r.get(PRINT_JOBS_PATH, async (c) => {
    const scope = await adminScope(c, c.query.get('organization_id'));
    if (scope instanceof Reply) return scope;
    return { jobs: listPrintJobs(c.db, scope, c.query.get('delivery') === 'thermal') };
  });

  r.get(`${PRINT_JOBS_PATH}/:id`, async (c) => {
    const scope = await adminScope(c, c.query.get('organization_id'));
    if (scope instanceof Reply) return scope;
    const job = findPrintJob(c.db, c.params.id, scope);
    return job ? { job } : NOT_FOUND;
  });

  r.post(`${PRINT_JOBS_PATH}/:id/claim`, async (c) => {
    const body = claimBody.safeParse(c.body);
    if (!body.success) return INVALID_REQUEST;
    const scope = await adminScope(c, body.data.organization_id);
    if (scope instanceof Reply) return scope;
    const outcome = claimPrintJob(c.db, c.params.id, scope, body.data.device_id, c.deps.clock.now());
    if ('job' in outcome) return { job: outcome.job };
    return outcome.refused === 'not_found' ? NOT_FOUND : outcome.refused === 'expired' ? EXPIRED : TAKEN;
  });

  r.post(`${PRINT_JOBS_PATH}/:id/complete`, async (c) => {
    const body = completeBody.safeParse(c.body);
    if (!body.success) return INVALID_REQUEST;
    const scope = await adminScope(c, body.data.organization_id);
    if (scope instanceof Reply) return scope;
    const outcome = completePrintJob(c.db, c.params.id, scope, {
      deviceId: body.data.device_id,
      status: body.data.status,
      failureReason: body.data.failure_reason ?? null,
    });
    if ('job' in outcome) return { job: outcome.job };
    return outcome.refused === 'not_found' ? NOT_FOUND : TAKEN;
  });
}
