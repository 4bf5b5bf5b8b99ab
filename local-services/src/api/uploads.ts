// Image uploads for product photos and store logos, kept in the database and served under /files/{id}.
import { randomUUID } from 'node:crypto';
import type Database from 'better-sqlite3';
import { parseMultipartFiles } from '../http/body.js';
import { HttpError } from '../http/errors.js';

export const MAX_IMAGE_BYTES = 5 * 1024 * 1024;

export function storeImage(db: Database.Database, raw: Buffer, contentType: string | undefined, publicOrigin: string): string {
  if (!contentType?.toLowerCase().startsWith('multipart/form-data'))
    throw new HttpError(400, 'Unggahan harus berupa formulir dengan berkas.');
  const file = parseMultipartFiles(raw, contentType).find((f) => f.fieldName === 'file');
  if (!file) throw new HttpError(400, 'Berkas gambar tidak ditemukan pada field file.');
  if (!file.contentType.toLowerCase().startsWith('image/')) throw new HttpError(400, 'File must be an image');
  if (file.data.length === 0) throw new HttpError(400, 'Berkas gambar kosong.');
  if (file.data.length > MAX_IMAGE_BYTES) throw new HttpError(413, 'Ukuran gambar maksimal 5 MB.');
  const id = randomUUID();
  db.prepare('INSERT INTO uploads (id, content_type, data) VALUES (?, ?, ?)').run(id, file.contentType, file.data);
  return `${publicOrigin}/files/${id}`;
}

export function readImage(db: Database.Database, id: string): { contentType: string; data: Buffer } {
  const row = db.prepare('SELECT content_type, data FROM uploads WHERE id = ?').get(id) as
    { content_type: string; data: Buffer } | undefined;
  if (!row) throw new HttpError(404, 'Berkas tidak ditemukan.');
  return { contentType: row.content_type, data: row.data };
}
