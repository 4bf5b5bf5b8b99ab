// The attachments a store-chat question may carry: their checked form (at most three, 5 MiB in all, text
// within 20,000 characters) and how much of the service's limits they use.
import { z } from 'zod';

export const MAX_ATTACHMENTS = 3;
export const MAX_ATTACHMENT_BYTES = 5_242_880;
export const MAX_ATTACHMENT_TEXT = 20_000;
export const MAX_ATTACHMENT_NAME = 160;
export const ATTACHMENT_TYPES = ['text/plain', 'image/jpeg', 'image/png', 'image/webp', 'application/pdf'] as const;

const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

export const chatAttachment = z
  .object({
    name: z.string().min(1).max(MAX_ATTACHMENT_NAME),
    mime_type: z.enum(ATTACHMENT_TYPES),
    data: z.string().min(1),
  })
  .strict()
  .refine((file) => (file.mime_type === 'text/plain' ? file.data.length <= MAX_ATTACHMENT_TEXT : BASE64.test(file.data) && file.data.length % 4 === 0));

export type ChatAttachment = z.infer<typeof chatAttachment>;

export function attachmentBytes(file: ChatAttachment): number {
  return file.mime_type === 'text/plain' ? Buffer.byteLength(file.data, 'utf8') : Math.ceil((file.data.length * 3) / 4);
}

export const chatAttachments = z
  .array(chatAttachment)
  .max(MAX_ATTACHMENTS)
  .refine((files) => files.reduce((sum, file) => sum + attachmentBytes(file), 0) <= MAX_ATTACHMENT_BYTES);

// Checks the body's attachments apart from the rest, so a bad file is refused with its own code.
export function readAttachments(body: unknown): ChatAttachment[] | 'invalid' {
  const raw = typeof body === 'object' && body !== null ? (body as { attachments?: unknown }).attachments : undefined;
  if (raw === undefined) return [];
  const parsed = chatAttachments.safeParse(raw);
  return parsed.success ? parsed.data : 'invalid';
}
