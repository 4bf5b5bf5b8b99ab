import { describe, expect, it } from 'vitest';
import { OwnKeyVault } from './own-key-vault.js';

const KEY = 'sk-or-v1-0123456789abcdef';

describe('OwnKeyVault', () => {
  it('keeps the key only sealed, and opens it for its own user alone', () => {
    const vault = new OwnKeyVault('secret one');
    vault.store('u1', KEY);
    expect(vault.sealedOf('u1')!.toString('latin1')).not.toContain('sk-or');
    expect(vault.open('u1')).toBe(KEY);
    expect(vault.open('u2')).toBeNull();
  });

  it('does not open under another secret or for a user the sealed key was moved to', () => {
    const vault = new OwnKeyVault('secret one');
    vault.store('u1', KEY);
    const other = new OwnKeyVault('secret two');
    (other as any).sealed.set('u1', vault.sealedOf('u1'));
    expect(other.open('u1')).toBeNull();
    (vault as any).sealed.set('u2', vault.sealedOf('u1'));
    expect(vault.open('u2')).toBeNull();
  });
});
