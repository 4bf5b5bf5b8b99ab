import { describe, expect, it } from 'vitest';
import { openDatabase } from '../db/open.js';
import { createAuth, migrateAuth } from './auth.js';
import { migrateUserIdsToUuid, UUID_PATTERN } from './uuid-ids.js';

async function accountsDb() {
  const db = openDatabase(':memory:');
  const { auth } = createAuth({ db, origin: 'https://localhost:1', secret: 'x'.repeat(40), trustedOrigins: [] });
  await migrateAuth(auth, db);
  return { db, auth };
}

describe('user ids', () => {
  it('are UUIDs for new accounts', async () => {
    const { auth } = await accountsDb();
    const up = await auth.api.signUpEmail({ body: { email: 'baru@contoh.id', password: 'kata-sandi-1', name: 'Baru' } });
    expect(up.user.id).toMatch(UUID_PATTERN);
  });

  it('of an older data folder become UUIDs with the sessions, accounts and memberships that name them', async () => {
    const { db, auth } = await accountsDb();
    const up = await auth.api.signUpEmail({ body: { email: 'lama@contoh.id', password: 'kata-sandi-1', name: 'Lama' } });
    // What the sign-in stand-in made before: a random id of letters and digits.
    const oldId = 'q8Xz1LmN0pR7sT2uV4wY6aB9cD3eF5gH';
    db.transaction(() => {
      db.pragma('defer_foreign_keys = ON');
      db.prepare(`UPDATE "user" SET id = ? WHERE id = ?`).run(oldId, up.user.id);
      db.prepare(`UPDATE session SET "userId" = ? WHERE "userId" = ?`).run(oldId, up.user.id);
      db.prepare(`UPDATE account SET "userId" = ?, "accountId" = ? WHERE "userId" = ?`).run(oldId, oldId, up.user.id);
    })();
    db.prepare(`INSERT INTO stores (id, name, slug, created_at) VALUES ('s1', 'Toko', 'toko', '2026-01-01')`).run();
    db.prepare(`INSERT INTO members (store_id, user_id, role, created_at) VALUES ('s1', ?, 'admin', '2026-01-01')`).run(oldId);

    expect(migrateUserIdsToUuid(db)).toBe(1);
    const { id } = db.prepare(`SELECT id FROM "user"`).get() as { id: string };
    expect(id).toMatch(UUID_PATTERN);
    expect(db.prepare('SELECT user_id FROM members').get()).toEqual({ user_id: id });
    const session = await auth.api.getSession({ headers: new Headers({ authorization: `Bearer ${up.token}` }) });
    expect(session?.user.id).toBe(id);
    const signIn = await auth.api.signInEmail({ body: { email: 'lama@contoh.id', password: 'kata-sandi-1' } });
    expect(signIn.user.id).toBe(id);
    expect(migrateUserIdsToUuid(db)).toBe(0);
  });
});
