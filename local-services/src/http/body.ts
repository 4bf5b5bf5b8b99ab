import type { IncomingMessage } from 'node:http';
import { HttpError } from './errors.js';

export const MAX_BODY_BYTES = 8 * 1024 * 1024;

export async function readRawBody(req: IncomingMessage): Promise<Buffer> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += chunk.length;
    if (size > MAX_BODY_BYTES) throw new HttpError(413, 'Ukuran data terlalu besar.');
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks);
}

export const JSON_TYPE_REQUIRED = 'Data permintaan harus berjenis application/json.';

// Only an application/json body is read as JSON: a page of another site can send text/plain or a form
// without asking first, but not this type.
export function parseJsonBody(raw: Buffer, contentType: string | undefined): unknown {
  if (raw.length === 0) return undefined;
  const mediaType = (contentType ?? '').split(';')[0].trim().toLowerCase();
  if (mediaType !== 'application/json') throw new HttpError(415, JSON_TYPE_REQUIRED);
  try {
    return JSON.parse(raw.toString('utf8'));
  } catch {
    throw new HttpError(400, 'Data permintaan bukan JSON yang valid.');
  }
}

export interface UploadedFile {
  fieldName: string;
  fileName: string;
  contentType: string;
  data: Buffer;
}

// Reads the parts of a multipart/form-data body that carry a file.
export function parseMultipartFiles(raw: Buffer, contentType: string): UploadedFile[] {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType);
  if (!match) throw new HttpError(400, 'Unggahan harus berupa multipart/form-data.');
  const boundary = Buffer.from(`--${match[1] ?? match[2]}`);
  const files: UploadedFile[] = [];
  let start = raw.indexOf(boundary);
  while (start !== -1) {
    const partStart = start + boundary.length;
    if (raw.subarray(partStart, partStart + 2).toString() === '--') break;
    const next = raw.indexOf(boundary, partStart);
    if (next === -1) break;
    const part = raw.subarray(partStart + 2, next - 2);
    const headerEnd = part.indexOf('\r\n\r\n');
    if (headerEnd !== -1) {
      const headers = part.subarray(0, headerEnd).toString('utf8');
      const disposition = /content-disposition:([^\r\n]*)/i.exec(headers)?.[1] ?? '';
      const name = /;\s*name="([^"]*)"/i.exec(disposition);
      const fileName = /;\s*filename="([^"]*)"/i.exec(disposition);
      const type = /content-type:\s*([^\r\n]+)/i.exec(headers);
      if (name && fileName) {
        files.push({
          fieldName: name[1],
          fileName: fileName[1],
          contentType: (type?.[1] ?? 'application/octet-stream').trim(),
          data: Buffer.from(part.subarray(headerEnd + 4)),
        });
      }
    }
    start = next;
  }
  return files;
}
