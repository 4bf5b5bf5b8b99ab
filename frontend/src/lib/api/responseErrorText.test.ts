import { describe, expect, it } from 'vitest';
import { errorFieldText, responseErrorText } from './responseErrorText';

const FALLBACK = 'Failed to update product';
const answer = (body: string) => new Response(body, { status: 400 });

describe('responseErrorText', () => {
  it.each([
    ['an empty body', '', FALLBACK],
    ['a body that is not JSON', '<html>Bad gateway</html>', FALLBACK],
    ['an error that is a number', '{"error":5}', FALLBACK],
    ['a JSON text value', '"plain"', FALLBACK],
    ['a JSON list', '["detail"]', FALLBACK],
    ['detail and error', '{"detail":"Nama wajib diisi","error":"bad"}', 'Nama wajib diisi'],
    ['message before error', '{"message":"Pesan","error":"bad"}', 'Pesan'],
    ['a number detail, then message', '{"detail":1,"message":"Pesan"}', 'Pesan'],
    ['error alone', '{"error":"Produk tidak ditemukan"}', 'Produk tidak ditemukan'],
  ])('%s', async (_name, body, expected) => {
    expect(await responseErrorText(answer(body), FALLBACK)).toBe(expected);
  });
});

describe('errorFieldText', () => {
  it.each([
    ['error', '{"error":"Stok tidak cukup"}', 'Stok tidak cukup'],
    ['detail only', '{"detail":"x"}', FALLBACK],
    ['not JSON', 'oops', FALLBACK],
    ['empty', '', FALLBACK],
  ])('%s', async (_name, body, expected) => {
    expect(await errorFieldText(answer(body), FALLBACK)).toBe(expected);
  });
});
