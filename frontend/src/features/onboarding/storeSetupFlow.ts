// The wizard's request sequences. The created store, the uploaded logo and the added member are
// remembered here, outside React state, so that a second press or a retry sees them at once.
import type { OrganizationRecord, StoreRole } from '@/lib/api/organizations';
import { StoreCreation, type StoreCreationRequests } from '@/lib/organization/storeCreation';
import { isMemberEmail } from './wizardModel';

export const NAME_MISSING = 'Isi nama toko untuk melanjutkan.';
export const NO_SESSION = 'Sesi Anda tidak tersedia. Silakan masuk kembali.';
export const LOGO_UPLOAD_NOTICE = 'Toko sudah dibuat, tetapi logo belum berhasil diunggah. Anda bisa menambahkannya di Pengaturan nanti.';
export const CREATE_FAILED = 'Toko belum berhasil dibuat. Periksa koneksi Anda dan coba lagi.';
export const CREATED_THEN_FAILED = 'Toko sudah dibuat. Coba lanjutkan tanpa membuat toko baru.';
export const MEMBER_EMAIL_INVALID = 'Masukkan alamat email anggota yang valid, atau lanjutkan tanpa anggota.';
export const OPEN_FAILED_AFTER_MEMBER = 'Anggota sudah ditambahkan, tetapi ruang kerja belum dapat dibuka. Coba buka toko lagi.';
export const SETUP_FAILED =
  'Penyiapan belum selesai. Periksa koneksi, lalu coba lagi. Anda juga dapat melanjutkan tanpa menambahkan anggota.';

export interface SetupRequests extends StoreCreationRequests {
  addMember(id: string, body: { email: string; role: StoreRole }): Promise<unknown>;
  openStore(store: OrganizationRecord): Promise<void>;
  refreshSession(): Promise<void>;
}

export interface DetailsInput {
  name: string;
  description: string;
  logo: File | null;
  userId: string | null | undefined;
}

export type DetailsOutcome =
  | { kind: 'ignored' }
  | { kind: 'invalid-name' }
  | { kind: 'error'; error: string }
  | { kind: 'done'; store: OrganizationRecord; notice: string | null };

export type FinishOutcome = { kind: 'ignored' } | { kind: 'error'; error: string } | { kind: 'done' };

export class StoreSetupFlow {
  private busy = false;
  private readonly creation: StoreCreation;
  private memberAdded = false;

  constructor(private readonly requests: SetupRequests) {
    this.creation = new StoreCreation(requests);
  }

  get store(): OrganizationRecord | null {
    return this.creation.store;
  }

  get hasMember(): boolean {
    return this.memberAdded;
  }

  get isBusy(): boolean {
    return this.busy;
  }

  async submitDetails(input: DetailsInput): Promise<DetailsOutcome> {
    if (this.busy) return { kind: 'ignored' };
    const name = input.name.trim();
    if (!name) return { kind: 'invalid-name' };
    if (!input.userId) return { kind: 'error', error: NO_SESSION };
    this.busy = true;
    try {
      const description = input.description.trim();
      const store = await this.creation.create(description ? { name, metadata: description } : { name });
      let notice: string | null = null;
      // A retry sends the logo again only when it has not reached the store yet.
      if (input.logo) {
        try {
          await this.creation.uploadLogo(input.logo);
        } catch {
          notice = LOGO_UPLOAD_NOTICE;
        }
      }
      return { kind: 'done', store, notice };
    } catch {
      return { kind: 'error', error: this.creation.store ? CREATED_THEN_FAILED : CREATE_FAILED };
    } finally {
      this.busy = false;
    }
  }

  async finish(addMember: boolean, email: string): Promise<FinishOutcome> {
    const store = this.creation.store;
    if (this.busy || !store) return { kind: 'ignored' };
    const address = email.trim();
    if (addMember && !isMemberEmail(address)) return { kind: 'error', error: MEMBER_EMAIL_INVALID };
    this.busy = true;
    try {
      if (addMember && !this.memberAdded) {
        await this.requests.addMember(store.id, { email: address, role: 'user' });
        this.memberAdded = true;
      }
      await this.requests.openStore(store);
      await this.requests.refreshSession();
      return { kind: 'done' };
    } catch {
      return { kind: 'error', error: this.memberAdded ? OPEN_FAILED_AFTER_MEMBER : SETUP_FAILED };
    } finally {
      this.busy = false;
    }
  }
}
