// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_FAILED, bridgeLegacySession } from './legacyBridge';
import { SAVED_ACCOUNTS_ENTRY, SESSION_TOKEN_ENTRY } from './protectedStorage';
import { clearSession } from './sessionToken';
import { deferred, enterShellEdition, enterWebEdition, json, scriptNetwork } from './testSupport';

beforeEach(() => {
  enterWebEdition();
  localStorage.clear();
  localStorage.setItem(SESSION_TOKEN_ENTRY, 'legacy-token');
  localStorage.setItem(SAVED_ACCOUNTS_ENTRY, '[]');
});
afterEach(() => vi.unstubAllGlobals());

describe('bridgeLegacySession', () => {
  it('runs once for callers that arrive while it runs', async () => {
    const gate = deferred<Response>();
    const net = scriptNetwork(() => gate.promise);

    const first = bridgeLegacySession();
    const second = bridgeLegacySession();
    gate.resolve(json({ ok: true }));
    await Promise.all([first, second]);

    expect(net.sent).toHaveLength(1);
    expect(net.sent[0]).toMatchObject({ method: 'POST', url: `${window.location.origin}/auth/bridge` });
    expect(JSON.parse(net.sent[0].body ?? '')).toEqual({ token: 'legacy-token' });
    // a later call finds nothing left to bridge
    await bridgeLegacySession();
    expect(net.sent).toHaveLength(1);
  });

  it.each([
    [200, null, false],
    [401, null, false],
    [500, BRIDGE_FAILED, true],
  ])('answer %i', async (status, failure, entriesStay) => {
    scriptNetwork(() => json({}, status));
    const bridge = bridgeLegacySession();
    if (failure) await expect(bridge).rejects.toThrow(failure);
    else await bridge;
    expect(localStorage.getItem(SESSION_TOKEN_ENTRY) !== null).toBe(entriesStay);
    expect(localStorage.getItem(SAVED_ACCOUNTS_ENTRY) !== null).toBe(entriesStay);
  });

  it('leaves everything alone when the session ended while it ran', async () => {
    const gate = deferred<Response>();
    scriptNetwork(() => gate.promise);
    const bridge = bridgeLegacySession();
    clearSession();
    gate.resolve(json({}, 500));
    await expect(bridge).resolves.toBeUndefined();
    expect(localStorage.getItem(SESSION_TOKEN_ENTRY)).toBe('legacy-token');
  });

  it('does nothing in the shell edition', async () => {
    enterShellEdition();
    const net = scriptNetwork(() => json({}));
    await bridgeLegacySession();
    expect(net.sent).toHaveLength(0);
    enterWebEdition();
  });
});
