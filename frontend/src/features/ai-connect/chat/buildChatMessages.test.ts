import { describe, expect, it } from 'vitest';
import { buildChatMessages } from './buildChatMessages';
import type { StoreChatMessage } from './chatTypes';

// A conversation of `count` messages, alternating from a question, each `size` characters long.
function conversation(count: number, size = 10): StoreChatMessage[] {
  return Array.from({ length: count }, (_, index) => ({
    role: index % 2 === 0 ? ('user' as const) : ('assistant' as const),
    content: `${index}`.padEnd(size, 'x'),
  }));
}

describe('buildChatMessages', () => {
  it.each([
    // name, earlier messages, question length, expected count sent (with the question), first sent index
    ['an empty chat sends the question alone', conversation(0), 5, 1, null],
    ['20 earlier messages send the last 18', conversation(20), 5, 19, '2'],
    ['18 earlier messages send them all', conversation(18), 5, 19, '0'],
    // 6 × 4,000 characters + a 4,000 question is 28,000: two pairs go, leaving 2 × 4,000 + 4,000.
    ['the oldest pairs go first beyond 20,000 characters', conversation(6, 4_000), 4_000, 5, '2'],
    // 4 × 4,000 + 4,000 is exactly 20,000: nothing goes.
    ['exactly 20,000 characters go unchanged', conversation(4, 4_000), 4_000, 5, '0'],
  ])('%s', (_name, messages, questionLength, count, firstStart) => {
    const sent = buildChatMessages(messages, 'q'.repeat(questionLength));
    expect(sent).toHaveLength(count);
    expect(sent.at(-1)).toEqual({ role: 'user', content: 'q'.repeat(questionLength) });
    if (firstStart !== null) {
      expect(sent[0].role).toBe('user');
      expect(sent[0].content.startsWith(firstStart)).toBe(true);
    }
  });

  it('always sends a question of 4,000 characters, with as many whole pairs as fit', () => {
    const sent = buildChatMessages(conversation(18, 12_100), 'q'.repeat(4_000));
    // Each earlier message is cut to 4,000; 4 of them and the question make exactly 20,000.
    expect(sent.map((message) => message.content.length)).toEqual([4_000, 4_000, 4_000, 4_000, 4_000]);
    expect(sent[0].content.startsWith('14')).toBe(true);
    expect(sent.at(-1)).toEqual({ role: 'user', content: 'q'.repeat(4_000) });
  });

  it('never drops the question itself, even when no earlier pair fits beside it', () => {
    expect(buildChatMessages(conversation(2, 4_000), 'q'.repeat(12_001))).toEqual([{ role: 'user', content: 'q'.repeat(12_001) }]);
  });

  it('cuts an answer of 12,100 characters to its first 4,000 and sends only role and content', () => {
    const answer: StoreChatMessage = { role: 'assistant', content: 'a'.repeat(4_000) + 'b'.repeat(8_100), charts: [], drafts: [], hadDrafts: true };
    const sent = buildChatMessages([{ role: 'user', content: 'hi', files: ['x.csv'] }, answer], 'next');
    expect(sent).toEqual([
      { role: 'user', content: 'hi' },
      { role: 'assistant', content: 'a'.repeat(4_000) },
      { role: 'user', content: 'next' },
    ]);
  });
});
