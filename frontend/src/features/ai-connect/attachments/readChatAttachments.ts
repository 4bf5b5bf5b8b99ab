// Turns the chosen files into attachments of the next question: text and CSV as text, spreadsheets as the
// text of their sheets, images and PDF as Base64, within the limits of count, size and length.
import type { AttachmentMimeType, ChatAttachment } from './attachmentTypes';
import { bytesToBase64 } from './bytesToBase64';
import { MAX_ATTACHMENT_TEXT } from './spreadsheetText';

export const MAX_ATTACHMENTS = 3;
export const MAX_ATTACHMENT_BYTES = 5_242_880;
export const MAX_ATTACHMENT_NAME = 160;
export const ATTACHMENT_ACCEPT = '.jpg,.jpeg,.png,.webp,.pdf,.txt,.csv,.xlsx';
export const TOO_MANY_FILES_TEXT = 'Maksimal 3 file dengan total ukuran 5 MB.';
export const BAD_TEXT_FILE_TEXT = 'Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.';
export const UNKNOWN_TYPE_TEXT = 'Gunakan JPG, PNG, WebP, PDF, TXT, CSV, atau XLSX.';

const BINARY_TYPES: Readonly<Record<string, AttachmentMimeType>> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  webp: 'image/webp',
  pdf: 'application/pdf',
};

// The type comes from the whole name: a long name cut for display keeps its real extension.
export function fileExtension(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

export type SpreadsheetToText = (bytes: Uint8Array) => Promise<string>;

const readBytes = async (file: File) => new Uint8Array(await file.arrayBuffer());

async function readOne(file: File, spreadsheetToText: SpreadsheetToText): Promise<ChatAttachment> {
  const name = file.name.slice(0, MAX_ATTACHMENT_NAME);
  const extension = fileExtension(file.name);
  if (extension === 'txt' || extension === 'csv') {
    const text = await file.text();
    if (text.trim() === '' || text.length > MAX_ATTACHMENT_TEXT || text.includes('\0')) throw new Error(BAD_TEXT_FILE_TEXT);
    return { name, mime_type: 'text/plain', data: text };
  }
  if (extension === 'xlsx') return { name, mime_type: 'text/plain', data: await spreadsheetToText(await readBytes(file)) };
  if (Object.hasOwn(BINARY_TYPES, extension)) return { name, mime_type: BINARY_TYPES[extension], data: bytesToBase64(await readBytes(file)) };
  throw new Error(UNKNOWN_TYPE_TEXT);
}

const defaultSpreadsheetToText: SpreadsheetToText = async (bytes) => (await import('./readSpreadsheet')).readSpreadsheet(bytes);

export async function readChatAttachments(files: readonly File[], spreadsheetToText: SpreadsheetToText = defaultSpreadsheetToText): Promise<ChatAttachment[]> {
  if (files.length === 0) return [];
  const size = files.reduce((sum, file) => sum + file.size, 0);
  if (files.length > MAX_ATTACHMENTS || size > MAX_ATTACHMENT_BYTES) throw new Error(TOO_MANY_FILES_TEXT);
  return Promise.all(files.map((file) => readOne(file, spreadsheetToText)));
}

// The size the service receives: the text's UTF-8 bytes, or the bytes the Base64 stands for.
export function attachmentBytes(attachment: ChatAttachment): number {
  if (attachment.mime_type === 'text/plain') return new TextEncoder().encode(attachment.data).length;
  return Math.ceil((attachment.data.length * 3) / 4);
}

export const attachmentsBytes = (attachments: readonly ChatAttachment[]) => attachments.reduce((sum, attachment) => sum + attachmentBytes(attachment), 0);
