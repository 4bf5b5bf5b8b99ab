// Gives the accounts of a data folder made before user ids were UUIDs new UUID ids, with every row naming them.
import { randomUUID } from 'node:crypto';
import type Database from 'better-sqlite3';

export const UUID_PATTERN = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;

// The rows outside the user table that hold a user id: the sign-in service's own and the shop's.
const USER_REFERENCES: [table: string, column: string][] = [
  ['session', '"userId"'],
  ['account', '"userId"'],
  ['members', 'user_id'],
];

// Answers how many accounts got a new id.
export function migrateUserIdsToUuid(db: Database.Database): number {
  const users = db.prepare(`SELECT id FROM "user"`).all() as { id: string }[];
  const old = users.filter((u) => !UUID_PATTERN.test(u.id));
  if (old.length === 0) return 0;
  const tables = new Set((db.prepare(`SELECT name FROM sqlite_master WHERE type = 'table'`).all() as { name: string }[]).map((t) => t.name));
  const references = USER_REFERENCES.filter(([table]) => tables.has(table));
  db.transaction(() => {
    // The references follow in the same transaction; the keys are checked at its end.
    db.pragma('defer_foreign_keys = ON');
    for (const { id } of old) {
      const next = randomUUID();
      db.prepare(`UPDATE "user" SET id = ? WHERE id = ?`).run(next, id);
      for (const [table, column] of references) db.prepare(`UPDATE ${table} SET ${column} = ? WHERE ${column} = ?`).run(next, id);
      // A password account is found by its account id, which for that provider is the user id.
      db.prepare(`UPDATE account SET "accountId" = ? WHERE "accountId" = ? AND "providerId" = 'credential'`).run(next, id);
    }
  })();
  return old.length;
}
