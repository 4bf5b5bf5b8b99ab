// Keys that callers send to the AI service (an own key with a store chat question, a staff key to be stored)
// are replaced in the request log by a fingerprint: a test can still tell where a key went, the log never
// holds one.
import { createHash } from 'node:crypto';

const SECRET_FIELDS = new Set(['api_key']);
// The staff chat's key request carries its key as `key` (also under the web host's /api prefix).
const KEY_FIELD_PATHS = [/^(?:\/api)?\/ai\/byok\/?$/];

export function keyFingerprint(key: string): string {
  return `[kunci disembunyikan sha256:${createHash('sha256').update(key).digest('hex').slice(0, 12)}]`;
}

function redact(value: unknown, fields: Set<string>): unknown {
  if (Array.isArray(value)) return value.map((item) => redact(item, fields));
  if (typeof value !== 'object' || value === null) return value;
  return Object.fromEntries(
    Object.entries(value).map(([name, inner]) => [name, fields.has(name) && typeof inner === 'string' ? keyFingerprint(inner) : redact(inner, fields)]),
  );
}

export function redactLoggedBody(path: string, body: unknown): unknown {
  const fields = KEY_FIELD_PATHS.some((pattern) => pattern.test(path)) ? new Set([...SECRET_FIELDS, 'key']) : SECRET_FIELDS;
  if (typeof body === 'string') {
    // JSON sent without its content type (fetch's default is text/plain) is still JSON.
    try {
      const parsed: unknown = JSON.parse(body);
      if (typeof parsed === 'object' && parsed !== null) return JSON.stringify(redact(parsed, fields));
    } catch {
      // Cut or broken JSON: the fields are found by their text, a value cut short included.
      return body.replace(/"(\w+)"(\s*:\s*)"((?:[^"\\]|\\.)*)("|$)/g, (whole, name: string, colon: string, value: string, end: string) =>
        fields.has(name) ? `"${name}"${colon}"${keyFingerprint(value)}${end}` : whole,
      );
    }
  }
  return redact(body, fields);
}
