// Field readers for request bodies. Each refuses with 400 and an Indonesian text naming the field.
import { HttpError } from '../http/errors.js';

export const MAX_MONEY = 99_999_999;

const bad = (message: string): never => {
  throw new HttpError(400, message);
};

export type Body = Record<string, unknown>;

export function asBody(value: unknown): Body {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) bad('Data permintaan harus berupa objek JSON.');
  return value as Body;
}

export function text(body: Body, key: string, label: string, max = 500): string {
  const value = body[key];
  if (typeof value !== 'string' || value.trim() === '') bad(`${label} wajib diisi.`);
  const trimmed = (value as string).trim();
  if (trimmed.length > max) bad(`${label} maksimal ${max} karakter.`);
  return trimmed;
}

export function optionalText(body: Body, key: string, label: string, max = 2000): string | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') bad(`${label} harus berupa teks.`);
  const trimmed = (value as string).trim();
  if (trimmed.length > max) bad(`${label} maksimal ${max} karakter.`);
  return trimmed === '' ? null : trimmed;
}

export function money(body: Body, key: string, label: string): number {
  const value = body[key];
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > MAX_MONEY) {
    bad(`${label} harus berupa angka 0 sampai ${MAX_MONEY.toLocaleString('id-ID')}.`);
  }
  return value as number;
}

export function optionalMoney(body: Body, key: string, label: string): number | null {
  return body[key] === undefined || body[key] === null ? null : money(body, key, label);
}

export function integer(body: Body, key: string, label: string, min = 0, max = Number.MAX_SAFE_INTEGER): number {
  const value = body[key];
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max) {
    bad(`${label} harus berupa bilangan bulat ${min} atau lebih.`);
  }
  return value as number;
}

export function optionalInteger(body: Body, key: string, label: string, min = 0): number | null {
  return body[key] === undefined || body[key] === null ? null : integer(body, key, label, min);
}

export function oneOf<T extends string>(body: Body, key: string, label: string, values: readonly T[], nullable: boolean): T | null {
  const value = body[key];
  if ((value === undefined || value === null) && nullable) return null;
  if (typeof value !== 'string' || !values.includes(value as T)) bad(`${label} tidak valid.`);
  return value as T;
}

export function instant(value: unknown, label: string): string {
  if (typeof value !== 'string' || value.trim() === '') bad(`${label} tidak valid.`);
  const date = new Date(value as string);
  if (Number.isNaN(date.getTime())) bad(`${label} tidak valid.`);
  return date.toISOString();
}

export function pathId(raw: string | undefined): number {
  if (!raw || !/^\d{1,15}$/.test(raw) || Number(raw) <= 0) throw new HttpError(404, 'Data tidak ditemukan.');
  return Number(raw);
}

export const has = (body: Body, key: string) => Object.prototype.hasOwnProperty.call(body, key);
