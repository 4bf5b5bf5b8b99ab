// The staff chat's own keys, one a user, kept only encrypted (AES-256-GCM under a key derived from the
// stand-in's secret) and never handed back: the service reads a key only to call the user's provider.
import { createCipheriv, createDecipheriv, hkdfSync, randomBytes } from 'node:crypto';

const KEY_INFO = 'lumaro staff chat own key v1';

export class OwnKeyVault {
  private readonly sealed = new Map<string, Buffer>();
  private readonly key: Buffer;

  constructor(secret: string) {
    this.key = Buffer.from(hkdfSync('sha256', secret, 'lumaro-ai', KEY_INFO, 32));
  }

  store(userId: string, apiKey: string): void {
    const iv = randomBytes(12);
    const cipher = createCipheriv('aes-256-gcm', this.key, iv);
    cipher.setAAD(Buffer.from(userId));
    const body = Buffer.concat([cipher.update(apiKey, 'utf8'), cipher.final()]);
    this.sealed.set(userId, Buffer.concat([iv, cipher.getAuthTag(), body]));
  }

  has(userId: string): boolean {
    return this.sealed.has(userId);
  }

  // The key in clear, for one provider request; null when none is kept (or it does not open for this user).
  open(userId: string): string | null {
    const sealed = this.sealed.get(userId);
    if (!sealed) return null;
    try {
      const decipher = createDecipheriv('aes-256-gcm', this.key, sealed.subarray(0, 12));
      decipher.setAAD(Buffer.from(userId));
      decipher.setAuthTag(sealed.subarray(12, 28));
      return Buffer.concat([decipher.update(sealed.subarray(28)), decipher.final()]).toString('utf8');
    } catch {
      return null;
    }
  }

  // What is kept, for the test that no key lies there in clear.
  sealedOf(userId: string): Buffer | undefined {
    return this.sealed.get(userId);
  }

  remove(userId: string): void {
    this.sealed.delete(userId);
  }

  clear(): void {
    this.sealed.clear();
  }
}
