// A question's attachments in each protocol's own message parts: text as a labelled text part, pictures
// and PDF as inline Base64 data.
import type { RequestAttachment } from './types.js';

export const attachmentText = (file: RequestAttachment) => `Lampiran "${file.name}":\n${file.data}`;

export function openaiParts(text: string, files: readonly RequestAttachment[]): unknown[] {
  return [
    { type: 'text', text },
    ...files.map((file) => {
      if (file.mime_type === 'text/plain') return { type: 'text', text: attachmentText(file) };
      if (file.mime_type === 'application/pdf') return { type: 'file', file: { filename: file.name, file_data: `data:application/pdf;base64,${file.data}` } };
      return { type: 'image_url', image_url: { url: `data:${file.mime_type};base64,${file.data}` } };
    }),
  ];
}

export function anthropicParts(text: string, files: readonly RequestAttachment[]): unknown[] {
  return [
    { type: 'text', text },
    ...files.map((file) => {
      if (file.mime_type === 'text/plain') return { type: 'text', text: attachmentText(file) };
      const source = { type: 'base64', media_type: file.mime_type, data: file.data };
      return file.mime_type === 'application/pdf' ? { type: 'document', source } : { type: 'image', source };
    }),
  ];
}

export function geminiParts(text: string, files: readonly RequestAttachment[]): unknown[] {
  return [
    { text },
    ...files.map((file) => (file.mime_type === 'text/plain' ? { text: attachmentText(file) } : { inline_data: { mime_type: file.mime_type, data: file.data } })),
  ];
}
