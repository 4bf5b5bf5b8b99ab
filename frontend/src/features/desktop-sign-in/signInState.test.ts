// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ShellInterface } from '@/lib/shell/shellInterface';
import { SHELL_COMMAND_LIMIT_MS, invokeShellCommand } from './shellCommand';
import {
  EXPECTED_STATE_KEY,
  PENDING_STATE_KEY,
  STATE_LIFETIME_MS,
  clearExpectedState,
  clearPendingState,
  expectedState,
  readPendingState,
  rememberExpectedState,
  rememberPendingState,
} from './signInState';

const STATE = '5d0c1f8e-2b7a-4c3d-9e6f-a1b2c3d4e5f6';
const NOW = Date.parse('2026-03-01T08:00:00Z');

// A shell whose commands answer from `answers` (a function may hang or reject); every call is recorded.
function fakeShell(answers: Record<string, (args: unknown) => Promise<unknown>> = {}) {
  const calls: { command: string; args: unknown }[] = [];
  window.__LUMARO__ = {
    invoke: (command: string, args?: unknown) => {
      calls.push({ command, args });
      return answers[command]?.(args) ?? Promise.resolve(null);
    },
  } as unknown as ShellInterface;
  return calls;
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  delete window.__LUMARO__;
  vi.useRealTimers();
});

describe('the expected-state record', () => {
  it('is written for 15 minutes and handed to the native store', async () => {
    const calls = fakeShell();
    await rememberExpectedState(STATE);
    expect(JSON.parse(localStorage.getItem(EXPECTED_STATE_KEY)!)).toEqual({ state: STATE, expiresAt: NOW + STATE_LIFETIME_MS });
    expect(calls).toEqual([{ command: 'store_oauth_state', args: { state: STATE } }]);
  });

  it('is answered from local storage without asking the shell while it lasts, to its last millisecond', async () => {
    const calls = fakeShell();
    await rememberExpectedState(STATE);
    calls.length = 0;
    vi.setSystemTime(NOW + STATE_LIFETIME_MS);
    await expect(expectedState()).resolves.toBe(STATE);
    expect(calls).toEqual([]);
    expect(localStorage.getItem(EXPECTED_STATE_KEY)).not.toBeNull();
  });

  it.each([
    ['expired', () => JSON.stringify({ state: STATE, expiresAt: NOW - 1 })],
    ['unreadable', () => '{not json'],
    ['without a state', () => JSON.stringify({ state: '', expiresAt: NOW + 1000 })],
    ['with a time that is no number', () => JSON.stringify({ state: STATE, expiresAt: String(NOW + 1000) })],
    ['null', () => 'null'],
  ])('%s, is removed and the native store answers instead', async (_name, text) => {
    localStorage.setItem(EXPECTED_STATE_KEY, text());
    const calls = fakeShell({ peek_oauth_state: async () => 'native-state-0123456789' });
    await expect(expectedState()).resolves.toBe('native-state-0123456789');
    expect(localStorage.getItem(EXPECTED_STATE_KEY)).toBeNull();
    expect(calls.map((call) => call.command)).toEqual(['peek_oauth_state']);
  });

  it('reads as none when neither side holds a state', async () => {
    fakeShell({ peek_oauth_state: async () => null });
    await expect(expectedState()).resolves.toBeNull();
  });

  it('is removed on both sides when cleared', async () => {
    const calls = fakeShell();
    await rememberExpectedState(STATE);
    await clearExpectedState();
    expect(localStorage.getItem(EXPECTED_STATE_KEY)).toBeNull();
    expect(calls.map((call) => call.command)).toEqual(['store_oauth_state', 'clear_oauth_state']);
  });

  it('is kept locally when the shell refuses or never answers, and the start goes on', async () => {
    fakeShell({ store_oauth_state: () => new Promise(() => undefined) });
    const remembered = rememberExpectedState(STATE);
    await vi.advanceTimersByTimeAsync(SHELL_COMMAND_LIMIT_MS);
    await expect(remembered).resolves.toBeUndefined();
    expect(localStorage.getItem(EXPECTED_STATE_KEY)).not.toBeNull();
  });
});

describe('invokeShellCommand', () => {
  it('answers the command when it answers in time', async () => {
    fakeShell({ peek_oauth_state: () => new Promise((resolve) => setTimeout(() => resolve(STATE), SHELL_COMMAND_LIMIT_MS - 1)) });
    const answer = invokeShellCommand('peek_oauth_state');
    await vi.advanceTimersByTimeAsync(SHELL_COMMAND_LIMIT_MS - 1);
    await expect(answer).resolves.toBe(STATE);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ['a rejection', () => Promise.reject('Command peek_oauth_state not allowed by ACL')],
    ['a thrown failure', () => Promise.reject(new Error('broken'))],
  ])('gives no answer on %s', async (_name, answer) => {
    fakeShell({ peek_oauth_state: answer });
    await expect(invokeShellCommand('peek_oauth_state')).resolves.toBeUndefined();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('gives no answer once the time limit has passed', async () => {
    fakeShell({ peek_oauth_state: () => new Promise(() => undefined) });
    let settled: unknown = 'open';
    void invokeShellCommand('peek_oauth_state').then((value) => (settled = value));
    await vi.advanceTimersByTimeAsync(SHELL_COMMAND_LIMIT_MS - 1);
    expect(settled).toBe('open');
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBeUndefined();
  });

  it('gives no answer at once without the bridge', async () => {
    await expect(invokeShellCommand('peek_oauth_state')).resolves.toBeUndefined();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('the pending record of the browser', () => {
  it('is kept in both storages, read from the session first, and cleared from both', () => {
    rememberPendingState(STATE);
    expect(sessionStorage.getItem(PENDING_STATE_KEY)).toBe(localStorage.getItem(PENDING_STATE_KEY));
    sessionStorage.setItem(PENDING_STATE_KEY, JSON.stringify({ state: 'from-the-tab-0123456789', expiresAt: NOW + 1 }));
    expect(readPendingState()).toBe('from-the-tab-0123456789');
    sessionStorage.removeItem(PENDING_STATE_KEY);
    expect(readPendingState()).toBe(STATE);
    clearPendingState();
    expect(readPendingState()).toBeNull();
    expect(localStorage.getItem(PENDING_STATE_KEY)).toBeNull();
  });

  it('falls back to local storage when the tab holds an expired one, and removes that one', () => {
    rememberPendingState(STATE);
    sessionStorage.setItem(PENDING_STATE_KEY, JSON.stringify({ state: 'old-state-0123456789', expiresAt: NOW - 1 }));
    expect(readPendingState()).toBe(STATE);
    expect(sessionStorage.getItem(PENDING_STATE_KEY)).toBeNull();
  });
});
