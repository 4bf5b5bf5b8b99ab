import { describe, expect, it } from 'vitest';
import { parseDiscountLabel } from './parseDiscountLabel';

describe('parseDiscountLabel', () => {
  it.each([
    [null, 'none', '', 0],
    ['', 'none', '', 0],
    ['direct:10%', 'percent', '', 10],
    ['direct:12.5%', 'percent', '', 12.5],
    ['direct:Rp5000', 'amount', '', 5000],
    ['direct:Rp2500.75', 'amount', '', 2500.75],
    ['HEMAT10', 'code', 'HEMAT10', 0],
    ['direct:', 'code', 'direct:', 0],
    ['direct:abc', 'code', 'direct:abc', 0],
    ['direct:10', 'code', 'direct:10', 0],
    ['direct:.5%', 'code', 'direct:.5%', 0],
    ['direct:Rp', 'code', 'direct:Rp', 0],
    ['direct:Rp-5', 'code', 'direct:Rp-5', 0],
    ['Direct:10%', 'code', 'Direct:10%', 0],
    [' direct:10%', 'code', ' direct:10%', 0],
  ])('reads %j as %s', (text, mode, code, value) => {
    expect(parseDiscountLabel(text)).toEqual({ mode, code, value });
  });
});
