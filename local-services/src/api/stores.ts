// Stores (organisations), their members and the active store of a session.
import { randomUUID } from 'node:crypto';
import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { containsPattern, parseListQuery } from './paging.js';
import { asBody, has, oneOf, text, type Body } from './validate.js';

export const STORE_ROLES = ['admin', 'user'] as const;
const MAX_STORE_NAME = 100;

interface StoreRow {
  id: string;
  name: string;
  slug: string;
  logo: string;
  metadata: string | null;
  created_at: string;
}

const storeRecord = (row: StoreRow) => ({
  id: row.id,
  name: row.name,
  slug: row.slug,
  logo: row.logo,
  metadata: row.metadata,
  createdAt: row.created_at,
});

export function loadStore(db: Database.Database, id: string) {
  const row = db.prepare('SELECT * FROM stores WHERE id = ?').get(id) as StoreRow | undefined;
  if (!row) throw new HttpError(404, 'Toko tidak ditemukan.');
  return storeRecord(row);
}

function slugFor(db: Database.Database, name: string, exceptId?: string): string {
  const base =
    name
      .toLowerCase()
      .normalize('NFKD')
      .replace(/[^a-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '')
      .slice(0, 60) || 'toko';
  for (let n = 1; ; n++) {
    const slug = n === 1 ? base : `${base}-${n}`;
    const taken = db.prepare('SELECT id FROM stores WHERE slug = ?').get(slug) as { id: string } | undefined;
    if (!taken || taken.id === exceptId) return slug;
  }
}

function readMetadata(value: unknown): string | null {
  if (value === undefined || value === null) return null;
  if (typeof value === 'string') return value;
  if (typeof value === 'object') return JSON.stringify(value);
  throw new HttpError(400, 'Metadata toko tidak valid.');
}

export function listStores(db: Database.Database, userId: string, query: URLSearchParams) {
  const q = parseListQuery(query);
  const search = q.search.trim();
  const rows = db
    .prepare(
      `SELECT s.* FROM stores s JOIN members m ON m.store_id = s.id AND m.user_id = ?
     WHERE (? = '' OR LOWER(s.name) LIKE ? ESCAPE '\\') ORDER BY s.created_at, s.id LIMIT ? OFFSET ?`,
    )
    .all(userId, search, containsPattern(search), q.limit, q.offset) as StoreRow[];
  return rows.map(storeRecord);
}

export function createStore(db: Database.Database, userId: string, raw: unknown, now: string) {
  const body = asBody(raw);
  const name = text(body, 'name', 'Nama toko', MAX_STORE_NAME);
  const id = randomUUID();
  db.transaction(() => {
    db.prepare("INSERT INTO stores (id, name, slug, logo, metadata, created_at) VALUES (?, ?, ?, '', ?, ?)").run(
      id,
      name,
      slugFor(db, name),
      readMetadata(body.metadata),
      now,
    );
    db.prepare("INSERT INTO members (store_id, user_id, role, created_at) VALUES (?, ?, 'admin', ?)").run(id, userId, now);
  })();
  return loadStore(db, id);
}

export function updateStore(db: Database.Database, id: string, raw: unknown) {
  const body = asBody(raw);
  const current = loadStore(db, id);
  const name = has(body, 'name') ? text(body, 'name', 'Nama toko', MAX_STORE_NAME) : current.name;
  const slug = has(body, 'slug') ? slugFor(db, text(body, 'slug', 'Slug toko', 60), id) : current.slug;
  const logo = has(body, 'logo') ? (typeof body.logo === 'string' ? body.logo : '') : current.logo;
  const metadata = has(body, 'metadata') ? readMetadata(body.metadata) : current.metadata;
  db.prepare('UPDATE stores SET name = ?, slug = ?, logo = ?, metadata = ? WHERE id = ?').run(name, slug, logo, metadata, id);
  return loadStore(db, id);
}

export function deleteStore(db: Database.Database, id: string): void {
  loadStore(db, id);
  db.prepare('DELETE FROM stores WHERE id = ?').run(id);
}

export function activeStore(db: Database.Database, sessionId: string, userId: string) {
  const row = db
    .prepare(`SELECT a.store_id FROM active_stores a JOIN members m ON m.store_id = a.store_id AND m.user_id = ? WHERE a.session_id = ?`)
    .get(userId, sessionId) as { store_id: string } | undefined;
  return { organizationId: row?.store_id ?? null };
}

export function setActiveStore(db: Database.Database, sessionId: string, userId: string, raw: unknown): void {
  const body = asBody(raw);
  const id = body.organizationId;
  if (id !== null && (typeof id !== 'string' || id === '')) throw new HttpError(400, 'organizationId harus berupa id toko atau null.');
  if (typeof id === 'string') {
    const member = db.prepare('SELECT 1 FROM members WHERE store_id = ? AND user_id = ?').get(id, userId);
    if (!member) throw new HttpError(403, 'Anda bukan anggota toko ini.');
  }
  db.prepare(
    'INSERT INTO active_stores (session_id, store_id) VALUES (?, ?) ON CONFLICT(session_id) DO UPDATE SET store_id = excluded.store_id',
  ).run(sessionId, id);
}

interface MemberRow {
  id: number;
  user_id: string;
  role: string;
  email: string;
  name: string;
  image: string | null;
}

const memberRecord = (row: MemberRow) => ({
  id: String(row.id),
  userId: row.user_id,
  role: row.role,
  user: { id: row.user_id, email: row.email, name: row.name, image: row.image ?? null },
});

const MEMBER_SELECT = `SELECT m.id, m.user_id, m.role, u.email, u.name, u.image FROM members m JOIN "user" u ON u.id = m.user_id`;

export function listMembers(db: Database.Database, storeId: string) {
  return (db.prepare(`${MEMBER_SELECT} WHERE m.store_id = ? ORDER BY m.id`).all(storeId) as MemberRow[]).map(memberRecord);
}

function loadMember(db: Database.Database, storeId: string, memberId: string) {
  const row = /^\d+$/.test(memberId)
    ? (db.prepare(`${MEMBER_SELECT} WHERE m.store_id = ? AND m.id = ?`).get(storeId, Number(memberId)) as MemberRow | undefined)
    : undefined;
  if (!row) throw new HttpError(404, 'Anggota tidak ditemukan.');
  return row;
}

export function addMember(db: Database.Database, storeId: string, raw: unknown, now: string) {
  const body = asBody(raw);
  const email = text(body, 'email', 'Email anggota', 320).toLowerCase();
  const role = oneOf(body, 'role', 'Peran', STORE_ROLES, false)!;
  const user = db.prepare(`SELECT id FROM "user" WHERE LOWER(email) = ?`).get(email) as { id: string } | undefined;
  if (!user) throw new HttpError(404, 'Pengguna dengan email ini belum terdaftar. Minta mereka masuk ke Lumaro terlebih dahulu.');
  try {
    const result = db
      .prepare('INSERT INTO members (store_id, user_id, role, created_at) VALUES (?, ?, ?, ?)')
      .run(storeId, user.id, role, now);
    return memberRecord(loadMember(db, storeId, String(result.lastInsertRowid)));
  } catch (error) {
    if (error instanceof Error && /UNIQUE/.test(error.message)) throw new HttpError(409, 'Pengguna ini sudah menjadi anggota toko.');
    throw error;
  }
}

function assertAnotherAdmin(db: Database.Database, storeId: string, memberId: number): void {
  const others = db
    .prepare("SELECT COUNT(*) AS n FROM members WHERE store_id = ? AND role = 'admin' AND id != ?")
    .get(storeId, memberId) as { n: number };
  if (others.n === 0) throw new HttpError(409, 'Toko harus memiliki setidaknya satu admin.');
}

export function updateMember(db: Database.Database, storeId: string, memberId: string, raw: unknown) {
  const body: Body = asBody(raw);
  const current = loadMember(db, storeId, memberId);
  if (has(body, 'role')) {
    const role = oneOf(body, 'role', 'Peran', STORE_ROLES, false)!;
    if (current.role === 'admin' && role !== 'admin') assertAnotherAdmin(db, storeId, current.id);
    db.prepare('UPDATE members SET role = ? WHERE id = ?').run(role, current.id);
  }
  return memberRecord(loadMember(db, storeId, memberId));
}

export function removeMember(db: Database.Database, storeId: string, memberId: string): void {
  const current = loadMember(db, storeId, memberId);
  if (current.role === 'admin') assertAnotherAdmin(db, storeId, current.id);
  db.prepare('DELETE FROM members WHERE id = ?').run(current.id);
}
