// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { ChatAttachment } from './attachmentTypes';
import { ATTACHMENT_PROMPT, TOO_MANY_ATTACHMENTS_TEXT, TOTAL_TOO_LARGE_TEXT, useChatAttachments } from './useChatAttachments';

const text = (name: string, data = 'x'): ChatAttachment => ({ name, mime_type: 'text/plain', data });
const file = (name: string) => new File(['x'], name);

// A host whose input and error are plain values, and a reader that answers when told to.
function setup(input = '') {
  const host = { error: '', value: input, setError: (t: string) => (host.error = t), input: () => host.value, setInput: (t: string) => (host.value = t) };
  const pending: { files: File[]; resolve(list: ChatAttachment[]): void; reject(error: Error): void }[] = [];
  const read = (files: readonly File[]) => new Promise<ChatAttachment[]>((resolve, reject) => pending.push({ files: [...files], resolve, reject }));
  const hook = renderHook(() => useChatAttachments(host, read));
  return { host, pending, hook };
}

async function addAndAnswer(context: ReturnType<typeof setup>, files: File[], answer: ChatAttachment[] | Error) {
  let adding!: Promise<void>;
  act(() => {
    adding = context.hook.result.current.add(files);
  });
  const call = context.pending.at(-1)!;
  await act(async () => {
    if (answer instanceof Error) call.reject(answer);
    else call.resolve(answer);
    await adding;
  });
}

describe('useChatAttachments', () => {
  it('fills a blank input with the prompt and leaves typed text alone', async () => {
    const blank = setup('  ');
    await addAndAnswer(blank, [file('a.csv')], [text('a.csv')]);
    expect(blank.host.value).toBe(ATTACHMENT_PROMPT);
    const typed = setup('Berapa stok kopi?');
    await addAndAnswer(typed, [file('a.csv')], [text('a.csv')]);
    expect(typed.host.value).toBe('Berapa stok kopi?');
    expect(typed.hook.result.current.attachments).toEqual([text('a.csv')]);
  });

  it('refuses a fourth attachment before reading it and keeps the three', async () => {
    const context = setup();
    await addAndAnswer(context, [file('1.csv'), file('2.csv')], [text('1.csv'), text('2.csv')]);
    await addAndAnswer(context, [file('3.csv')], [text('3.csv')]);
    await act(() => context.hook.result.current.add([file('4.csv')]));
    expect(context.host.error).toBe(TOO_MANY_ATTACHMENTS_TEXT);
    expect(context.pending).toHaveLength(2);
    expect(context.hook.result.current.attachments.map((a) => a.name)).toEqual(['1.csv', '2.csv', '3.csv']);
  });

  it('refuses a joined size past 5 MB and keeps what was held', async () => {
    const context = setup();
    const big = { name: 'a.pdf', mime_type: 'application/pdf' as const, data: 'A'.repeat(4 * 1_398_102) };
    await addAndAnswer(context, [file('a.pdf')], [big]);
    await addAndAnswer(context, [file('b.pdf')], [{ ...big, name: 'b.pdf', data: 'A'.repeat(1_398_102) }]);
    expect(context.host.error).toBe(TOTAL_TOO_LARGE_TEXT);
    expect(context.hook.result.current.attachments.map((a) => a.name)).toEqual(['a.pdf']);
    expect(context.hook.result.current.reading).toBe(false);
  });

  it('drops a reading a stop overtook: no attachments, no error, the flag cleared', async () => {
    const context = setup();
    let adding!: Promise<void>;
    act(() => {
      adding = context.hook.result.current.add([file('a.xlsx')]);
    });
    expect(context.hook.result.current.reading).toBe(true);
    act(() => context.hook.result.current.invalidate());
    expect(context.hook.result.current.reading).toBe(false);
    await act(async () => {
      context.pending[0].reject(new Error('late failure'));
      await adding;
    });
    expect(context.host.error).toBe('');
    expect(context.hook.result.current.attachments).toEqual([]);
  });

  it('shows a reading failure in its own words and a wordless one as unreadable', async () => {
    const context = setup();
    await addAndAnswer(context, [file('a.txt')], new Error('Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.'));
    expect(context.host.error).toBe('Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.');
    await addAndAnswer(context, [file('a.txt')], new Error(''));
    expect(context.host.error).toBe('File belum dapat dibaca.');
  });
});
