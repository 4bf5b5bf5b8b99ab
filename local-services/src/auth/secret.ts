import { randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

// The signing secret of the sign-in service: drawn once per data folder, readable only by its owner.
export function loadOrCreateSecret(folder: string | null): string {
  if (!folder) return randomBytes(32).toString('hex');
  mkdirSync(folder, { recursive: true });
  const file = path.join(folder, 'auth-secret');
  if (existsSync(file)) return readFileSync(file, 'utf8').trim();
  const secret = randomBytes(32).toString('hex');
  writeFileSync(file, secret, { mode: 0o600 });
  return secret;
}
