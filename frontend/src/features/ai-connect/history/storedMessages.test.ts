import { describe, expect, it } from 'vitest';
import { API_KEY_MASK as M } from './redactApiKeys';
import type { StoredChatMessage } from './historyTypes';
import { parseStoredMessages, toStoredMessages } from './storedMessages';

const KEY = 'sk-live-own-key-987654';
const chart = (over: Record<string, unknown> = {}) => ({
  id: 'sales_trend',
  type: 'line',
  unit: 'idr',
  title: 'Omzet harian',
  description: 'Tujuh hari terakhir',
  note: '',
  labels: ['2026-12-10', '2026-12-11'],
  series: [{ name: 'Omzet', values: [1000, 2500] }],
  ...over,
});
const user = (content: string, over: Record<string, unknown> = {}) => ({ role: 'user', content, ...over });
const assistant = (content: string, over: Record<string, unknown> = {}) => ({ role: 'assistant', content, ...over });

describe('toStoredMessages', () => {
  it('keeps the last 40 messages, masked and cut to the limit of their role', () => {
    const messages = Array.from({ length: 41 }, (_, i) =>
      i % 2 === 0 ? { role: 'user' as const, content: `q${i}` } : { role: 'assistant' as const, content: `a${i}` },
    );
    const kept = toStoredMessages(messages);
    expect(kept).toHaveLength(40);
    expect(kept[0]).toEqual({ role: 'assistant', content: 'a1' });

    const [question, answer] = toStoredMessages(
      [
        { role: 'user', content: `${KEY} ${'x'.repeat(5_000)}` },
        { role: 'assistant', content: `Kunci Anda ${KEY}. ${'y'.repeat(13_000)}` },
      ],
      KEY,
    );
    expect(question.content).toHaveLength(4_000);
    expect(question.content.startsWith(`${M} xxx`)).toBe(true);
    expect(answer.content).toHaveLength(12_100);
    expect(answer.content.startsWith(`Kunci Anda ${M}. yyy`)).toBe(true);
  });

  it('drops files and drafts, keeping only the mark that there were drafts', () => {
    const kept = toStoredMessages([
      { role: 'user', content: 'Ringkas', files: ['stok.csv'] } as never,
      { role: 'assistant', content: 'Draf siap', drafts: [{ kind: 'product', values: {} }] },
      { role: 'user', content: 'Lagi' },
      { role: 'assistant', content: 'Dari riwayat', hadDrafts: true, drafts: [] },
      { role: 'user', content: 'Tanpa' },
      { role: 'assistant', content: 'Tanpa draf', hadDrafts: false, drafts: [] },
    ]);
    expect(kept).toEqual([
      { role: 'user', content: 'Ringkas' },
      { role: 'assistant', content: 'Draf siap', hadDrafts: true },
      { role: 'user', content: 'Lagi' },
      { role: 'assistant', content: 'Dari riwayat', hadDrafts: true },
      { role: 'user', content: 'Tanpa' },
      { role: 'assistant', content: 'Tanpa draf' },
    ]);
  });

  it('checks the charts again and masks and cuts their texts', () => {
    const secretChart = chart({
      // At their limits before masking; the mask is longer than the key, so each is cut again after it.
      title: `Omzet ${KEY} ${'t'.repeat(120 - 7 - KEY.length)}`,
      description: `api_key=${KEY}`,
      note: `n ${KEY}`,
      labels: [`${KEY}`, 'l'.repeat(200)],
      series: [{ name: `Seri ${KEY} ${'s'.repeat(80 - 6 - KEY.length)}`, values: [1, 2] }],
    });
    const [, answer] = toStoredMessages([user('q'), assistant('a', { charts: [secretChart, { id: 'bogus' }] })] as never, KEY);
    const kept = answer.charts![0];
    expect(answer.charts).toHaveLength(1);
    expect(kept.title).toHaveLength(120);
    expect(kept.title.startsWith(`Omzet ${M} `)).toBe(true);
    expect(kept.description).toBe(`api_key=${M}`);
    expect(kept.note).toBe(`n ${M}`);
    expect(kept.labels).toEqual([M, 'l'.repeat(200)]);
    expect(kept.series[0].name).toHaveLength(80);
    expect(JSON.stringify(answer)).not.toContain(KEY);
    // A message whose charts are all refused keeps no charts field at all.
    expect(toStoredMessages([assistant('a', { charts: [{ id: 'bogus' }] })] as never)[0]).toEqual({ role: 'assistant', content: 'a' });
  });
});

describe('parseStoredMessages', () => {
  const pair = [user('Berapa omzet?'), assistant('Rp 10.000')];

  it.each([
    ['one pair', pair],
    ['forty messages', Array.from({ length: 20 }, () => pair).flat()],
    ['two different charts and a drafts mark', [user('q'), assistant('a', { charts: [chart(), chart({ id: 'low_stock', type: 'bar', unit: 'count' })], hadDrafts: true })]],
    ['an explicit false drafts mark', [user('q', { hadDrafts: false }), assistant('a')]],
    ['content at the limits', [user('u'.repeat(4_000)), assistant('a'.repeat(12_100))]],
  ])('accepts %s', (_name, value) => {
    const parsed = parseStoredMessages(value);
    expect(parsed).not.toBeNull();
    expect(parsed).toHaveLength(value.length);
  });

  it.each([
    ['not an array', { 0: user('q') }],
    ['one message', [user('q')]],
    ['an odd count', [...pair, user('q')]],
    ['41 messages', [...Array.from({ length: 20 }, () => pair).flat(), user('q')]],
    ['42 messages', Array.from({ length: 21 }, () => pair).flat()],
    ['roles in the wrong order', [assistant('a'), user('q')]],
    ['two questions in a row', [user('q'), user('q')]],
    ['an unexpected key', [user('q', { files: ['a.csv'] }), assistant('a')]],
    ['blank content', [user(' \n '), assistant('a')]],
    ['content that is not text', [user('q'), assistant(42 as never)]],
    ['user content over 4,000', [user('u'.repeat(4_001)), assistant('a')]],
    ['assistant content over 12,100', [user('q'), assistant('a'.repeat(12_101))]],
    ['a drafts mark that is not a boolean', [user('q'), assistant('a', { hadDrafts: 'ya' })]],
    ['charts that are not an array', [user('q'), assistant('a', { charts: chart() })]],
    ['three charts', [user('q'), assistant('a', { charts: [chart(), chart({ id: 'low_stock' }), chart({ id: 'top_products' })] })]],
    ['two charts with the same id', [user('q'), assistant('a', { charts: [chart(), chart()] })]],
    ['a chart the check refuses', [user('q'), assistant('a', { charts: [chart({ type: 'pie' })] })]],
    ['an entry that is not a plain object', [['user', 'q'], assistant('a')]],
  ])('refuses %s', (_name, value) => {
    expect(parseStoredMessages(value)).toBeNull();
  });

  it('masks again what the service sends back', () => {
    const parsed = parseStoredMessages([user('Authorization: Bearer abc.def'), assistant('kunci sk-abcdefghijklmnop')]);
    expect(parsed).toEqual<StoredChatMessage[]>([
      { role: 'user', content: `Authorization: ${M}` },
      { role: 'assistant', content: `kunci ${M}` },
    ]);
  });
});
