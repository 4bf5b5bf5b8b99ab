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
