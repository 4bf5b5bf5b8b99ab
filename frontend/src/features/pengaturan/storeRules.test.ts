import { describe, expect, it } from 'vitest';
import { readStoreDescription } from '@/features/printing';
import { afterStoreDeleted, autoSelection, editStoreBody, memberEmailOf, newStoreBody, storeFormOf } from './storeRules';
import { visibleTabs } from './settingsTabs';
import { currentThemeText } from './components/ThemeTab';

describe('a new store body', () => {
  it.each([
    ['an empty name', { name: '', description: 'Toko' }, null],
    ['a name of blanks', { name: '   ', description: 'Toko' }, null],
    ['a trimmed name, no description', { name: '  Warung Mawar ', description: '' }, { name: 'Warung Mawar' }],
    ['a blank description sends no metadata', { name: 'Warung', description: '  \n ' }, { name: 'Warung' }],
    ['a description goes as typed', { name: 'Warung', description: ' Sembako\nmurah ' }, { name: 'Warung', metadata: ' Sembako\nmurah ' }],
    ['JSON that is not an object stays text', { name: 'Warung', description: '[1, 2]' }, { name: 'Warung', metadata: '[1, 2]' }],
  ])('%s', (_case, form, body) => {
    expect(newStoreBody(form)).toEqual(body);
  });

  it('wraps a description that is JSON object text, so it reads back as the description', () => {
    const typed = '{"receiptDesign": {"paperWidth": 80}}';
    const body = newStoreBody({ name: 'Warung', description: typed })!;
    expect(readStoreDescription(body.metadata)).toBe(typed);
    expect(JSON.parse(body.metadata!)).toEqual({ description: typed });
  });
});

describe('an edited store body', () => {
  it.each([
    ['plain text metadata becomes the object', 'Toko roti lama', 'Toko roti baru', { description: 'Toko roti baru' }],
    [
      'other keys of the fresh metadata survive in place',
      JSON.stringify({ description: 'Lama', receiptDesign: { paperWidth: 58 } }),
      'Baru',
      { description: 'Baru', receiptDesign: { paperWidth: 58 } },
    ],
    ['no metadata at all', null, '', { description: '' }],
  ])('%s', (_case, fresh, description, metadata) => {
    const body = editStoreBody({ name: ' Toko ', description }, fresh)!;
    expect(body.name).toBe('Toko');
    expect(JSON.parse(body.metadata)).toEqual(metadata);
  });

  it('refuses a name of blanks', () => {
    expect(editStoreBody({ name: ' \t', description: 'x' }, null)).toBeNull();
  });

  it('fills the form from plain text and from the metadata object', () => {
    expect(storeFormOf({ name: 'A', metadata: 'Teks lama' })).toEqual({ name: 'A', description: 'Teks lama' });
    expect(storeFormOf({ name: 'A', metadata: '{"description":"Baru","receiptDesign":{}}' })).toEqual({ name: 'A', description: 'Baru' });
    expect(storeFormOf({ name: 'A', metadata: null })).toEqual({ name: 'A', description: '' });
  });
});

describe('member e-mail', () => {
  it.each([
    ['  rekan@toko.test ', 'rekan@toko.test'],
    ['rekan@toko.test', 'rekan@toko.test'],
    ['   ', null],
    ['', null],
  ])('%j is sent as %j', (typed, sent) => {
    expect(memberEmailOf(typed)).toBe(sent);
  });
});

describe('deleting a store and the automatic selection', () => {
  const stores = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];

  it.each([
    ['the selected store', 'a', 'a', ['b', 'c'], null],
    ['another store', 'b', 'a', ['a', 'c'], 'a'],
    ['with nothing selected', 'c', null, ['a', 'b'], null],
  ])('deleting %s', (_case, deleted, selected, left, selectedAfter) => {
    const after = afterStoreDeleted(stores, deleted, selected);
    expect(after.stores.map((store) => store.id)).toEqual(left);
    expect(after.selectedId).toBe(selectedAfter);
  });

  it.each([
    ['wide, none chosen: the first store', true, null, stores, 'a'],
    ['wide, one chosen: kept', true, 'b', stores, 'b'],
    ['narrow, none chosen: none', false, null, stores, null],
    ['wide, no store left: none', true, null, [], null],
  ])('%s', (_case, wide, selected, list, chosen) => {
    expect(autoSelection(wide, selected, list)).toBe(chosen);
  });

  it('a wide window lands on the first remaining store once the selected one is deleted', () => {
    const after = afterStoreDeleted(stores, 'a', 'a');
    expect(autoSelection(true, after.selectedId, after.stores)).toBe('b');
    const last = afterStoreDeleted([{ id: 'a' }], 'a', 'a');
    expect(autoSelection(true, last.selectedId, last.stores)).toBeNull();
  });
});

describe('tabs', () => {
  const labels = (admin: boolean, desktop: boolean) => visibleTabs({ admin, desktop }).map((tab) => tab.label);
  it.each([
    [true, true, ['Profil', 'Toko', 'Tema', 'Sinkronisasi', 'Desain Struk', 'Printer', 'Lainnya']],
    [true, false, ['Profil', 'Toko', 'Tema', 'Desain Struk', 'Printer', 'Lainnya']],
    [false, true, ['Profil', 'Tema', 'Sinkronisasi', 'Printer', 'Lainnya']],
    [false, false, ['Profil', 'Tema', 'Printer', 'Lainnya']],
  ])('admin %s, desktop %s', (admin, desktop, expected) => {
    expect(labels(admin, desktop)).toEqual(expected);
  });
});

describe('the current theme', () => {
  it.each([
    ['light', 'dark', 'Terang'],
    ['dark', 'light', 'Gelap'],
    ['system', 'dark', 'Gelap (Sistem)'],
    ['system', 'light', 'Terang (Sistem)'],
    ['system', undefined, 'Terang (Sistem)'],
  ])('choice %s with the system in %s reads %s', (choice, system, text) => {
    expect(currentThemeText(choice, system)).toBe(text);
  });
});
