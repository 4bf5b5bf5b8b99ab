import { describe, expect, it } from 'vitest';
import { RECONNECTED_NOTICE } from './offlineTexts';
import { nextPrompt, type PromptInput } from './promptState';

const base: PromptInput = { wasConnected: true, connected: true, forceOffline: false, pending: 0, busy: false, prompted: false };

describe('the sync prompt', () => {
  it.each<[string, Partial<PromptInput>, { notice: string | null; open: boolean; prompted: boolean }]>([
    ['nothing waits', {}, { notice: null, open: false, prompted: false }],
    ['changes wait, not yet asked', { pending: 2 }, { notice: null, open: true, prompted: true }],
    ['changes wait, already asked', { pending: 2, prompted: true }, { notice: null, open: false, prompted: true }],
    ['changes wait while a change is written', { pending: 2, busy: true }, { notice: null, open: false, prompted: false }],
    ['the API comes back', { wasConnected: false }, { notice: RECONNECTED_NOTICE, open: true, prompted: false }],
    ['the API comes back with changes waiting', { wasConnected: false, pending: 1 }, { notice: RECONNECTED_NOTICE, open: true, prompted: true }],
    ['the API comes back in offline mode', { wasConnected: false, forceOffline: true, pending: 1, prompted: true }, { notice: RECONNECTED_NOTICE, open: false, prompted: false }],
    ['the API comes back during a sync', { wasConnected: false, busy: true }, { notice: RECONNECTED_NOTICE, open: false, prompted: false }],
    ['the API is gone', { connected: false, pending: 3, prompted: true }, { notice: null, open: false, prompted: false }],
  ])('%s', (_name, input, step) => {
    expect(nextPrompt({ ...base, ...input })).toEqual(step);
  });
});
