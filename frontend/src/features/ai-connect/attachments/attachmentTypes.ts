// A file attached to the next question, as the service receives it.
export type AttachmentMimeType = 'text/plain' | 'image/jpeg' | 'image/png' | 'image/webp' | 'application/pdf';

export interface ChatAttachment {
  // The file's name, cut to its first 160 characters.
  name: string;
  mime_type: AttachmentMimeType;
  // The text itself for text/plain, otherwise the standard Base64 of the file's bytes.
  data: string;
}
