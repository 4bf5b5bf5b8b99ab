// Steps, texts and field rules of the store setup wizard.
export type StepKey = 'welcome' | 'details' | 'team';

export interface WizardStep {
  key: StepKey;
  title: string;
  description: string;
  heading: string;
  lead: string;
  footerHint: string;
}

export const WIZARD_STEPS: readonly WizardStep[] = [
  {
    key: 'welcome',
    title: 'Kenali ruang kerja',
    description: 'Apa yang bisa Anda lakukan',
    heading: 'Selamat datang di Lumaro',
    lead: 'Satu ruang kerja untuk menjalankan toko Anda, dari penjualan pertama sampai rekap akhir hari.',
    footerHint: 'Belum ada data toko yang dibuat.',
  },
  {
    key: 'details',
    title: 'Identitas toko',
    description: 'Nama toko dan informasi dasar',
    heading: 'Buat identitas toko Anda',
    lead: 'Cukup isi nama toko untuk mulai. Deskripsi dan logo bersifat opsional.',
    footerHint: 'Hanya nama toko yang wajib diisi.',
  },
  {
    key: 'team',
    title: 'Anggota tim',
    description: 'Opsional, bisa ditambahkan nanti',
    heading: 'Ingin bekerja bersama tim?',
    lead: 'Tambahkan pengguna yang sudah punya akun Lumaro. Jika bekerja sendiri, Anda bisa langsung lanjut.',
    footerHint: 'Berikutnya: tambahkan produk pertama.',
  },
];

export function stepIndex(key: StepKey): number {
  return WIZARD_STEPS.findIndex((step) => step.key === key);
}

export function stepCounter(key: StepKey): string {
  const text = `Langkah ${stepIndex(key) + 1} dari ${WIZARD_STEPS.length}`;
  return key === 'team' ? `${text} · Opsional` : text;
}

export type StepState = 'complete' | 'current' | 'upcoming';

export function stepState(step: StepKey, current: StepKey): StepState {
  const difference = stepIndex(step) - stepIndex(current);
  if (difference < 0) return 'complete';
  return difference === 0 ? 'current' : 'upcoming';
}

export const STORE_NAME_MAX = 100;
export const DESCRIPTION_MAX = 500;
export const LOGO_MAX_BYTES = 5_242_880;
export const LOGO_TYPES = ['image/png', 'image/jpeg', 'image/webp'] as const;
export const LOGO_ACCEPT = LOGO_TYPES.join(',');

export const LOGO_TYPE_ERROR = 'Gunakan gambar PNG, JPG, atau WebP.';
export const LOGO_SIZE_ERROR = 'Ukuran logo maksimal 5 MB.';

export function logoError(file: { type: string; size: number }): string | null {
  if (!(LOGO_TYPES as readonly string[]).includes(file.type)) return LOGO_TYPE_ERROR;
  if (file.size > LOGO_MAX_BYTES) return LOGO_SIZE_ERROR;
  return null;
}

// A local part, an at sign, and a domain with a dot that has text on both sides; no spaces, one at sign.
const MEMBER_EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function isMemberEmail(text: string): boolean {
  return MEMBER_EMAIL.test(text);
}

export function detailsSubmitLabel(busy: boolean, storeCreated: boolean): string {
  if (busy) return 'Menyiapkan toko…';
  return storeCreated ? 'Lanjutkan penyiapan' : 'Buat toko';
}

// The team step's primary button, and whether it adds the typed member.
export function teamPrimary(busy: boolean, memberAdded: boolean, email: string): { label: string; addsMember: boolean } {
  const addsMember = !memberAdded && email.trim() !== '';
  if (busy) return { label: 'Membuka toko…', addsMember };
  if (memberAdded) return { label: 'Buka toko', addsMember };
  return { label: addsMember ? 'Tambahkan & lanjutkan' : 'Lanjut tanpa anggota', addsMember };
}

export function setupDisplayName(user: { name?: string | null; email?: string | null } | null | undefined): string {
  return user?.name?.trim() || (user?.email ?? '').split('@')[0] || 'Pengguna';
}

export function setupInitials(displayName: string): string {
  return displayName
    .split(' ')
    .filter(Boolean)
    .slice(0, 2)
    .map((word) => word[0]!.toUpperCase())
    .join('');
}
