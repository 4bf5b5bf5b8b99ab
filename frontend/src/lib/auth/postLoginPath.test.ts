import { describe, expect, it } from 'vitest';
import { defaultPageKey, postLoginPath, rememberReturnPath, RETURN_PATH_KEY } from './postLoginPath';

class MemoryStorage implements Storage {
  private items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    this.items.set(key, value);
  }
}

const JOB = '0b7c5e4a-1f2d-4c3b-9a8e-7d6c5b4a3f21';
const STORE = 'A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D';

describe('postLoginPath', () => {
  it.each([
    ['nothing stored', null, '/ringkasan'],
    ['a ticket link unchanged', '/ai-connect/authorize?ticket=abc&x=1', '/ai-connect/authorize?ticket=abc&x=1'],
    ['the authorize page without a ticket', '/ai-connect/authorize', '/ringkasan'],
    ['the authorize page with another parameter first', '/ai-connect/authorize?x=1&ticket=abc', '/ringkasan'],
    ['a print link, extra parameters dropped', `/laporan/cetak?store=${STORE}&job=${JOB}&x=1`, `/laporan/cetak?job=${JOB}&store=${STORE}`],
    ['a print link whose job is no UUID', `/laporan/cetak?job=12&store=${STORE}`, '/ringkasan'],
    ['a print link without a store', `/laporan/cetak?job=${JOB}`, '/ringkasan'],
    ['a print link with a longer path', `/laporan/cetak?/../x?job=${JOB}&store=${STORE}`, '/ringkasan'],
    ['a protocol-relative escape', `/laporan/cetak?x=//evil.example/`, '/ringkasan'],
    ['a print link with a UUID carrying extra text', `/laporan/cetak?job=${JOB}0&store=${STORE}`, '/ringkasan'],
    ['another page', '/produk', '/ringkasan'],
    ['an absolute address', 'https://evil.example/laporan/cetak?job=1', '/ringkasan'],
  ])('%s', (_name, stored, expected) => {
    const storage = new MemoryStorage();
    if (stored !== null) storage.setItem(RETURN_PATH_KEY, stored);
    expect(postLoginPath(storage)).toBe(expected);
    expect(storage.getItem(RETURN_PATH_KEY)).toBeNull();
  });

  it('consumes the path, so a second sign-in goes to the default page', () => {
    const storage = new MemoryStorage();
    storage.setItem(RETURN_PATH_KEY, '/ai-connect/authorize?ticket=t1');
    expect(postLoginPath(storage)).toBe('/ai-connect/authorize?ticket=t1');
    expect(postLoginPath(storage)).toBe('/ringkasan');
  });
});

describe('rememberReturnPath', () => {
  it.each([
    ['/ai-connect/authorize', '?ticket=t', '/ai-connect/authorize?ticket=t'],
    ['/laporan/cetak', `?job=${JOB}`, `/laporan/cetak?job=${JOB}`],
    ['/produk', '?q=1', null],
    ['/laporan/cetak/extra', '', null],
  ])('%s%s', (pathname, search, expected) => {
    const storage = new MemoryStorage();
    rememberReturnPath(pathname, search, storage);
    expect(storage.getItem(RETURN_PATH_KEY)).toBe(expected);
  });
});

describe('defaultPageKey', () => {
  it.each([
    ['admin', 'ringkasan'],
    ['user', 'kasir'],
    [null, 'kasir'],
    [undefined, 'kasir'],
    ['Admin', 'kasir'],
  ])('%s', (role, expected) => {
    expect(defaultPageKey(role)).toBe(expected);
  });
});
