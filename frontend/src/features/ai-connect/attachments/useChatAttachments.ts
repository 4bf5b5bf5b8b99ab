// The attachments held for the next question and their reading. Readings carry a number: only the newest
// (not one a stop has overtaken) may store its result or its error, or clear the reading flag.
import { useCallback, useRef, useState } from 'react';
import type { ChatAttachment } from './attachmentTypes';
import { attachmentsBytes, MAX_ATTACHMENT_BYTES, MAX_ATTACHMENTS, readChatAttachments } from './readChatAttachments';

export const TOO_MANY_ATTACHMENTS_TEXT = 'Maksimal 3 lampiran per pesan.';
export const TOTAL_TOO_LARGE_TEXT = 'Total lampiran maksimal 5 MB.';
export const READ_FAILED_TEXT = 'File belum dapat dibaca.';
export const ATTACHMENT_PROMPT = 'Bantu analisis lampiran ini untuk bisnis toko saya.';

export interface AttachmentHost {
  setError(text: string): void;
  // The composer's text now, and a way to fill it when it is blank.
  input(): string;
  setInput(text: string): void;
}

export function useChatAttachments(host: AttachmentHost, read = readChatAttachments) {
  const [attachments, setAttachments] = useState<ChatAttachment[]>([]);
  const [reading, setReading] = useState(false);
  const held = useRef<ChatAttachment[]>([]);
  const readingNumber = useRef(0);

  const keep = useCallback((next: ChatAttachment[]) => {
    held.current = next;
    setAttachments(next);
  }, []);

  const add = useCallback(
    async (files: File[]) => {
      if (files.length === 0) return;
      if (held.current.length + files.length > MAX_ATTACHMENTS) {
        host.setError(TOO_MANY_ATTACHMENTS_TEXT);
        return;
      }
      const number = ++readingNumber.current;
      setReading(true);
      host.setError('');
      try {
        const added = await read(files);
        if (number !== readingNumber.current) return;
        const joined = [...held.current, ...added];
        if (attachmentsBytes(joined) > MAX_ATTACHMENT_BYTES) throw new Error(TOTAL_TOO_LARGE_TEXT);
        keep(joined);
        if (host.input().trim() === '') host.setInput(ATTACHMENT_PROMPT);
      } catch (error) {
        if (number === readingNumber.current) host.setError(error instanceof Error && error.message ? error.message : READ_FAILED_TEXT);
      } finally {
        if (number === readingNumber.current) setReading(false);
      }
    },
    [host, keep, read],
  );

  // A stop counts as a newer reading: the one in progress is dropped.
  const invalidate = useCallback(() => {
    readingNumber.current += 1;
    setReading(false);
  }, []);

  return {
    attachments,
    reading,
    add,
    invalidate,
    remove: (index: number) => keep(held.current.filter((_, at) => at !== index)),
    clear: () => keep([]),
    held: () => held.current,
  };
}

export type ChatAttachments = ReturnType<typeof useChatAttachments>;
