import { describe, expect, it } from 'vitest';
import { cashChange } from './cashChange';

describe('cashChange', () => {
  it.each([
    ['nothing entered', null, 35_000, null],
    ['the exact amount', 35_000, 35_000, { kind: 'change', amount: 0 }],
    ['a larger note', 50_000, 35_000, { kind: 'change', amount: 15_000 }],
    ['too little', 20_000, 35_000, { kind: 'short', amount: 15_000 }],
    ['nothing to pay', 10_000, 0, null],
  ] as const)('%s', (_, received, total, expected) => {
    expect(cashChange(received, total)).toEqual(expected);
  });
});
