// A store's `metadata` is free text: a JSON object (with `description`, `receiptDesign`, ...)
// or, for older stores, the description itself.
import { normalizeReceiptDesign, type ReceiptDesign } from './receiptDesign';

export function parseStoreMetadata(metadata: unknown): Record<string, unknown> {
  if (typeof metadata === 'object' && metadata !== null && !Array.isArray(metadata)) {
    return metadata as Record<string, unknown>;
  }
  if (typeof metadata !== 'string' || metadata === '') return {};
  try {
    const parsed: unknown = JSON.parse(metadata);
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) {
      return parsed as Record<string, unknown>;
    }
  } catch {
    // plain text: the description of an older store
  }
  return { description: metadata };
}

export function readReceiptDesign(metadata: unknown): ReceiptDesign {
  return normalizeReceiptDesign(parseStoreMetadata(metadata).receiptDesign);
}

export function readStoreDescription(metadata: unknown): string {
  const description = parseStoreMetadata(metadata).description;
  return typeof description === 'string' ? description : '';
}

/** The metadata text with `key` set: an existing key keeps its place, a new one goes last, the others stay. */
function writeMetadataKey(metadata: unknown, key: string, value: unknown): string {
  return JSON.stringify({ ...parseStoreMetadata(metadata), [key]: value });
}

export function writeStoreDescription(metadata: unknown, description: string): string {
  return writeMetadataKey(metadata, 'description', description);
}

export function writeReceiptDesign(metadata: unknown, design: unknown): string {
  return writeMetadataKey(metadata, 'receiptDesign', normalizeReceiptDesign(design));
}
