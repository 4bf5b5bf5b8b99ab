// @vitest-environment jsdom
// Token checks of the shell edition with an open offline copy: only the server answers them, and without
// an answer the last verdict it gave counts.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { openUserId, setForceOffline, updateAccountRecord } from '@/lib/offline/account';
import { api, startOfflineWorld, stopOfflineWorld, TOKEN, USER } from '@/lib/offline/testSupport/offlineWorld';
import { recordVerdict } from '@/lib/session/identityVerdicts';
import { saveAccount } from '@/lib/session/savedAccounts';
import { getSessionToken } from '@/lib/session/sessionToken';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { NATIVE_SESSION_UNAVAILABLE, refreshNativeSession, verifyApiToken } from './nativeSession';

vi.hoisted(() => {
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
});

afterEach(() => {
  stopOfflineWorld();
  localStorage.clear();
});

const BUDI = { id: 'u-budi', email: 'budi@toko.id', name: 'Budi' };
const down = () => Promise.reject(new TypeError('Load failed'));

// Ana is signed in with her copy open; Budi is saved on the device; the copy holds an answer of /users/me.
async function twoAccounts() {
  await startOfflineWorld();
  saveAccount(BUDI, 'tok-budi');
  saveAccount(USER, TOKEN);
  await updateAccountRecord((record) => {
    record.cache['/users/me'] = USER;
  });
}

describe("a check of a saved account's token", () => {
  it.each<[string, () => Response | Promise<Response>, boolean | null, boolean, boolean]>([
    ['no connection and no verdict yet', down, null, false, false],
    ['no connection after an accepting verdict', down, true, false, true],
    ['no connection after a refusal', down, false, false, false],
    ['offline mode, the server refusing it', () => json({ error: 'Sesi tidak valid.' }, 401), true, true, false],
    ['offline mode, the server accepting it', () => json(BUDI), false, true, true],
  ])('with %s', async (_name, answer, verdict, offlineMode, accepted) => {
    await twoAccounts();
    if (verdict !== null) recordVerdict(BUDI.id, verdict);
    if (offlineMode) await setForceOffline(true);
    const net = scriptNetwork(answer);
    expect(await verifyApiToken('tok-budi')).toBe(accepted);
    expect(net.sent.map((sent) => [sent.url, sent.headers.authorization])).toEqual([[api('/users/me'), 'Bearer tok-budi']]);
  });

  it('remembers a refusal, so the token does not pass once the connection is gone', async () => {
    await twoAccounts();
    recordVerdict(BUDI.id, true);
    scriptNetwork(() => json({}, 401));
    expect(await verifyApiToken('tok-budi')).toBe(false);
    scriptNetwork(down);
    expect(await verifyApiToken('tok-budi')).toBe(false);
  });
});

describe('the session of the open account', () => {
  it('ends on a 401 and locks the copy', async () => {
    await twoAccounts();
    scriptNetwork(() => json({}, 401));
    await expect(refreshNativeSession()).rejects.toThrow(NATIVE_SESSION_UNAVAILABLE);
    expect([getSessionToken(), openUserId()]).toEqual([null, null]);
  });

  it.each([
    ['no connection', false],
    ['offline mode', true],
  ])('ends with %s when the server refused the token last time', async (_name, offlineMode) => {
    await twoAccounts();
    recordVerdict(USER.id, false);
    if (offlineMode) await setForceOffline(true);
    scriptNetwork(down);
    await expect(refreshNativeSession()).rejects.toThrow(NATIVE_SESSION_UNAVAILABLE);
    expect([getSessionToken(), openUserId()]).toEqual([null, null]);
  });

  it("ends when a check of the session's own token is refused", async () => {
    await twoAccounts();
    scriptNetwork(() => json({}, 401));
    expect(await verifyApiToken(TOKEN)).toBe(false);
    expect([getSessionToken(), openUserId()]).toEqual([null, null]);
  });
});
