import { describe, expect, it } from 'vitest';
import { argumentRows, canConfirm, canSend, mergeActions, printLink, toolTitle, type AiAction, type SendState } from './staffChatModel';

const JOB = '0b6c2f0e-8d7a-4a57-9d8e-2a4f3b1c5d6e';
const STORE = '9f1e2d3c-4b5a-4678-8901-abcdefabcdef';
const ORIGIN = 'http://localhost:4321';
const action = (over: Partial<AiAction> = {}): AiAction => ({
  id: 'a1',
  tool: 'adjust_stock',
  arguments: {},
  status: 'pending',
  expires_at: '2026-12-17T05:10:00.000Z',
  ...over,
});
const printed = (url: unknown) => action({ status: 'completed', result: { content: [{ text: JSON.stringify({ print_url: url }) }] } });

describe('staff chat actions', () => {
  it.each([
    ['adjust_stock', 'Ubah stok'],
    ['save_variation', 'Simpan variasi'],
    ['void_sale', 'Tindakan: void_sale'],
    ['__proto__', 'Tindakan: __proto__'],
  ])('titles %s as "%s"', (tool, title) => expect(toolTitle(tool)).toBe(title));

  it('labels the arguments, shows objects as JSON and never the idempotency key', () => {
    expect(argumentRows({ new_stock: 5, idempotency_key: 'k', product_id: 3, options: { a: 1 } })).toEqual([
      { label: 'Stok baru', value: '5' },
      { label: 'product id', value: '3' },
      { label: 'options', value: '{"a":1}' },
    ]);
  });

  it.each([
    ['an in-app address', `/laporan/cetak?job=${JOB}&store=${STORE}`, `/laporan/cetak?job=${JOB}&store=${STORE}`],
    [
      'an https address of that form',
      `https://app.example/laporan/cetak?store=${STORE}&job=${JOB}`,
      `/laporan/cetak?job=${JOB}&store=${STORE}`,
    ],
    ['javascript:', `javascript:alert(1)//laporan/cetak?job=${JOB}&store=${STORE}`, null],
    ['leading spaces and mixed case', `  JavaScript:alert(1)`, null],
    ['data:', `data:text/html,<script>alert(1)</script>`, null],
    ['vbscript:', 'vbscript:msgbox(1)', null],
    ['plain http elsewhere', `http://evil.example/laporan/cetak?job=${JOB}&store=${STORE}`, null],
    ['another path', `/laporan/cetak/x?job=${JOB}&store=${STORE}`, null],
    ['a job that is no UUID', `/laporan/cetak?job=1&store=${STORE}`, null],
    ['an extra parameter', `/laporan/cetak?job=${JOB}&store=${STORE}&next=//evil`, null],
    ['no address', undefined, null],
  ])('links the print page only for %s', (_name, url, link) => expect(printLink(printed(url), ORIGIN)).toBe(link));

  it('shows no link for unreadable result text or an action not completed', () => {
    expect(printLink(action({ status: 'completed', result: { content: [{ text: '{broken' }] } }), ORIGIN)).toBeNull();
    expect(printLink({ ...printed(`/laporan/cetak?job=${JOB}&store=${STORE}`), status: 'pending' }, ORIGIN)).toBeNull();
  });

  it.each([
    ['adds new actions in order', [action()], [action({ id: 'a2' })], ['a1:pending', 'a2:pending']],
    ['replaces one with the same id', [action(), action({ id: 'a2' })], [action({ status: 'completed' })], ['a1:completed', 'a2:pending']],
    ['replaces and adds together', [action()], [action({ id: 'a3' }), action({ status: 'cancelled' })], ['a1:cancelled', 'a3:pending']],
    ['keeps all with nothing new', [action()], [], ['a1:pending']],
  ])('merges: %s', (_name, shown, incoming, expected) =>
    expect(mergeActions(shown, incoming).map((a) => `${a.id}:${a.status}`)).toEqual(expected),
  );

  it.each([
    ['pending before expiry', action(), Date.parse('2026-12-17T05:09:59Z'), true],
    ['pending at expiry', action(), Date.parse('2026-12-17T05:10:00Z'), false],
    ['completed', action({ status: 'completed' }), 0, false],
    ['unreadable expiry', action({ expires_at: 'x' }), 0, false],
  ])('confirms only a pending action before its expiry: %s', (_name, a, now, allowed) => expect(canConfirm(a, now)).toBe(allowed));
});

describe('the send button', () => {
  const base: SendState = { input: 'halo', busy: false, keyBusy: false, mode: 'free', status: { available: true, byok_configured: false } };
  it.each<[string, Partial<SendState>, boolean]>([
    ['free and available', {}, true],
    ['free, not available', { status: { available: false, byok_configured: true } }, false],
    ['free, no status yet', { status: null }, false],
    ['own key stored', { mode: 'byok', status: { available: false, byok_configured: true } }, true],
    ['own key mode without a stored key', { mode: 'byok' }, false],
    ['busy', { busy: true }, false],
    ['a key request runs', { keyBusy: true }, false],
    ['empty input', { input: '' }, false],
    ['blank input', { input: ' \n ' }, false],
  ])('%s → %s', (_name, over, allowed) => expect(canSend({ ...base, ...over })).toBe(allowed));
});
