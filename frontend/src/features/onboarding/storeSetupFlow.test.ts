import { describe, expect, it, vi } from 'vitest';
import type { OrganizationRecord } from '@/lib/api/organizations';
import {
  CREATE_FAILED,
  LOGO_UPLOAD_NOTICE,
  MEMBER_EMAIL_INVALID,
  NO_SESSION,
  OPEN_FAILED_AFTER_MEMBER,
  SETUP_FAILED,
  StoreSetupFlow,
  type SetupRequests,
} from './storeSetupFlow';

const STORE: OrganizationRecord = { id: 'store-1', name: 'Warung Mawar', slug: 'warung-mawar', logo: null, metadata: null, createdAt: '' };
const LOGO = new File([new Uint8Array(4)], 'logo.png', { type: 'image/png' });

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

function requests(overrides: Partial<SetupRequests> = {}) {
  return {
    createOrganization: vi.fn(async () => STORE),
    uploadOrganizationLogo: vi.fn(async () => ({})),
    updateOrganization: vi.fn(async () => STORE),
    addMember: vi.fn(async () => ({})),
    openStore: vi.fn(async () => undefined),
    refreshSession: vi.fn(async () => undefined),
    ...overrides,
  };
}

const details = { name: '  Warung Mawar ', description: ' Sembako ', logo: null, userId: 'user-1' };

describe('store details', () => {
  it('sends nothing for a blank name or without a user', async () => {
    const calls = requests();
    const flow = new StoreSetupFlow(calls);
    expect(await flow.submitDetails({ ...details, name: '   ' })).toEqual({ kind: 'invalid-name' });
    expect(await flow.submitDetails({ ...details, userId: null })).toEqual({ kind: 'error', error: NO_SESSION });
    expect(calls.createOrganization).not.toHaveBeenCalled();
  });

  it('creates once when submitted twice while the first request runs', async () => {
    const answer = deferred<OrganizationRecord>();
    const calls = requests({ createOrganization: vi.fn(() => answer.promise) });
    const flow = new StoreSetupFlow(calls);
    const first = flow.submitDetails(details);
    expect(await flow.submitDetails(details)).toEqual({ kind: 'ignored' });
    answer.resolve(STORE);
    expect(await first).toEqual({ kind: 'done', store: STORE, notice: null });
    expect(calls.createOrganization).toHaveBeenCalledTimes(1);
    expect(calls.createOrganization).toHaveBeenCalledWith({ name: 'Warung Mawar', metadata: 'Sembako' });
  });

  it('sends no description when it is blank', async () => {
    const calls = requests();
    await new StoreSetupFlow(calls).submitDetails({ ...details, description: '  ' });
    expect(calls.createOrganization).toHaveBeenCalledWith({ name: 'Warung Mawar' });
  });

  it('a failed logo upload is a notice; a retry sends only the logo again, never the store', async () => {
    const upload = vi.fn().mockRejectedValueOnce(new Error('Failed to upload logo')).mockResolvedValue({});
    const calls = requests({ uploadOrganizationLogo: upload });
    const flow = new StoreSetupFlow(calls);
    expect(await flow.submitDetails({ ...details, logo: LOGO })).toEqual({ kind: 'done', store: STORE, notice: LOGO_UPLOAD_NOTICE });
    expect(await flow.submitDetails({ ...details, logo: LOGO })).toEqual({ kind: 'done', store: STORE, notice: null });
    expect(await flow.submitDetails({ ...details, logo: LOGO })).toEqual({ kind: 'done', store: STORE, notice: null });
    expect(calls.createOrganization).toHaveBeenCalledTimes(1);
    expect(upload).toHaveBeenCalledTimes(2);
    expect(upload).toHaveBeenCalledWith('store-1', LOGO);
  });

  it('a failed creation can be retried', async () => {
    const create = vi.fn().mockRejectedValueOnce(new Error('Failed to create organization')).mockResolvedValue(STORE);
    const flow = new StoreSetupFlow(requests({ createOrganization: create }));
    expect(await flow.submitDetails(details)).toEqual({ kind: 'error', error: CREATE_FAILED });
    expect((await flow.submitDetails(details)).kind).toBe('done');
    expect(create).toHaveBeenCalledTimes(2);
  });
});

describe('finishing', () => {
  async function createdFlow(calls: ReturnType<typeof requests>) {
    const flow = new StoreSetupFlow(calls);
    await flow.submitDetails(details);
    return flow;
  }

  it('refuses an invalid member e-mail and sends nothing', async () => {
    const calls = requests();
    const flow = await createdFlow(calls);
    expect(await flow.finish(true, 'bukan-email')).toEqual({ kind: 'error', error: MEMBER_EMAIL_INVALID });
    expect(calls.addMember).not.toHaveBeenCalled();
    expect(calls.openStore).not.toHaveBeenCalled();
  });

  it('adds the member once although opening the store fails and is retried', async () => {
    const open = vi.fn().mockRejectedValueOnce(new Error('Failed to set active organization')).mockResolvedValue(undefined);
    const calls = requests({ openStore: open });
    const flow = await createdFlow(calls);
    expect(await flow.finish(true, ' kasir@toko.id ')).toEqual({ kind: 'error', error: OPEN_FAILED_AFTER_MEMBER });
    expect(flow.hasMember).toBe(true);
    expect(await flow.finish(true, 'kasir@toko.id')).toEqual({ kind: 'done' });
    expect(calls.addMember).toHaveBeenCalledTimes(1);
    expect(calls.addMember).toHaveBeenCalledWith('store-1', { email: 'kasir@toko.id', role: 'user' });
    expect(calls.refreshSession).toHaveBeenCalledTimes(1);
  });

  it('finishing without a member opens the store, then the session', async () => {
    const order: string[] = [];
    const calls = requests({
      openStore: vi.fn(async () => void order.push('open')),
      refreshSession: vi.fn(async () => void order.push('session')),
    });
    const flow = await createdFlow(calls);
    expect(await flow.finish(false, 'diketik@toko.id')).toEqual({ kind: 'done' });
    expect(calls.addMember).not.toHaveBeenCalled();
    expect(order).toEqual(['open', 'session']);
  });

  it('reports a failed member addition and does nothing before a store exists', async () => {
    const calls = requests({ addMember: vi.fn().mockRejectedValue(new Error('Gagal menambah anggota toko')) });
    expect(await new StoreSetupFlow(calls).finish(false, '')).toEqual({ kind: 'ignored' });
    const flow = await createdFlow(calls);
    expect(await flow.finish(true, 'kasir@toko.id')).toEqual({ kind: 'error', error: SETUP_FAILED });
    expect(calls.openStore).not.toHaveBeenCalled();
  });
});
