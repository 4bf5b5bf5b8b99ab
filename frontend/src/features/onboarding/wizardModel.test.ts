import { describe, expect, it } from 'vitest';
import {
  detailsSubmitLabel,
  isMemberEmail,
  logoError,
  setupDisplayName,
  setupInitials,
  stepCounter,
  stepState,
  teamPrimary,
} from './wizardModel';

describe('wizard steps', () => {
  it('counts the steps and marks the team step optional', () => {
    expect(stepCounter('welcome')).toBe('Langkah 1 dari 3');
    expect(stepCounter('team')).toBe('Langkah 3 dari 3 · Opsional');
  });

  it('marks earlier steps complete and the current one current', () => {
    expect(['welcome', 'details', 'team'].map((step) => stepState(step as never, 'details'))).toEqual(['complete', 'current', 'upcoming']);
  });
});

describe('logo checks', () => {
  it.each([
    [{ type: 'image/png', size: 5_242_880 }, null],
    [{ type: 'image/webp', size: 10 }, null],
    [{ type: 'image/jpeg', size: 5_242_881 }, 'Ukuran logo maksimal 5 MB.'],
    [{ type: 'image/gif', size: 10 }, 'Gunakan gambar PNG, JPG, atau WebP.'],
    [{ type: '', size: 10 }, 'Gunakan gambar PNG, JPG, atau WebP.'],
  ])('%o gives %s', (file, error) => {
    expect(logoError(file)).toBe(error);
  });
});

describe('member e-mail', () => {
  it.each([
    ['kasir@toko.id', true],
    ['a@b.c', true],
    ['a@b', false],
    ['a@.b', false],
    ['a@b.', false],
    ['@b.c', false],
    ['a b@c.d', false],
    ['a@b@c.d', false],
  ])('%s valid: %s', (email, valid) => {
    expect(isMemberEmail(email)).toBe(valid);
  });
});

describe('button labels', () => {
  it('names the details submit by state', () => {
    expect(detailsSubmitLabel(false, false)).toBe('Buat toko');
    expect(detailsSubmitLabel(false, true)).toBe('Lanjutkan penyiapan');
    expect(detailsSubmitLabel(true, true)).toBe('Menyiapkan toko…');
  });

  it.each([
    [false, false, '', 'Lanjut tanpa anggota', false],
    [false, false, '  ', 'Lanjut tanpa anggota', false],
    [false, false, 'a@b.co', 'Tambahkan & lanjutkan', true],
    [false, true, 'a@b.co', 'Buka toko', false],
    [true, false, 'a@b.co', 'Membuka toko…', true],
  ])('busy %s, added %s, e-mail "%s": %s', (busy, added, email, label, adds) => {
    expect(teamPrimary(busy, added, email)).toEqual({ label, addsMember: adds });
  });
});

describe('top bar user line', () => {
  it.each([
    [{ name: 'Sari Dewi Putri', email: 'x@y.z' }, 'Sari Dewi Putri', 'SD'],
    [{ name: '', email: 'budi.s@toko.id' }, 'budi.s', 'B'],
    [{ name: null, email: '' }, 'Pengguna', 'P'],
  ])('%o reads %s (%s)', (user, name, initials) => {
    expect(setupDisplayName(user)).toBe(name);
    expect(setupInitials(name)).toBe(initials);
  });
});
