// The composer: attachment chips, the question field, the attach button, the active model with the free
// quota, and the send or stop button.
import { Spinner } from '@heroui/react';
import { useRef, type ChangeEvent, type KeyboardEvent, type RefObject } from 'react';
import { LuPaperclip, LuSend, LuSquare, LuX } from 'react-icons/lu';
import { ATTACHMENT_ACCEPT } from '../../attachments/readChatAttachments';
import { formatQuotaPercent } from '../../sources/statusTexts';
import {
  ATTACH_HINT,
  ATTACH_LABEL,
  MODEL_LABEL,
  PLACEHOLDER_BYOK,
  PLACEHOLDER_FREE,
  PLACEHOLDER_READY,
  QUESTION_LABEL,
  QUOTA_LABEL,
  READING_TEXT,
  removeAttachmentLabel,
} from '../chatTexts';
import { MAX_INPUT, type StoreChatState } from '../useStoreChat';
import { useAutoHeight } from './useAutoHeight';

export function ChatComposer({ chat, field }: { chat: StoreChatState; field: RefObject<HTMLTextAreaElement | null> }) {
  const fileInput = useRef<HTMLInputElement>(null);
  const { sources, files, running, loadingChat, canSend, input } = chat;
  const hasStore = chat.storeId !== null;
  useAutoHeight(field, input);

  const placeholder = canSend ? PLACEHOLDER_READY : sources.source === 'free' ? PLACEHOLDER_FREE : PLACEHOLDER_BYOK;
  const label = sources.modelLabel;
  const quota = label.showsQuota && sources.status.quota !== null ? formatQuotaPercent(sources.status.quota) : null;
  const sendDisabled = !hasStore || !canSend || input.trim() === '' || files.reading || loadingChat;

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void chat.send();
  };
  const onFiles = (event: ChangeEvent<HTMLInputElement>) => {
    const chosen = Array.from(event.target.files ?? []);
    // Emptied at once, so the same file can be chosen again.
    event.target.value = '';
    void files.add(chosen);
  };

  return (
    <form
      className="flex flex-col gap-2 rounded-2xl border border-separator bg-background p-2"
      onSubmit={(event) => {
        event.preventDefault();
        void chat.send();
      }}
    >
      {files.attachments.length > 0 && (
        <ul className="flex flex-wrap gap-2">
          {files.attachments.map((attachment, index) => (
            <li key={`${attachment.name}-${index}`} className="flex max-w-full items-center gap-1 rounded-full bg-default px-2 py-0.5 text-xs">
              <span className="truncate">{attachment.name}</span>
              <button
                type="button"
                aria-label={removeAttachmentLabel(attachment.name)}
                disabled={running || files.reading}
                onClick={() => files.remove(index)}
                className="rounded-full p-0.5 hover:bg-default-hover disabled:opacity-50"
              >
                <LuX aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
      <textarea
        ref={field}
        aria-label={QUESTION_LABEL}
        value={input}
        maxLength={MAX_INPUT}
        rows={1}
        placeholder={placeholder}
        disabled={running || loadingChat || !hasStore}
        onChange={(event) => chat.setInput(event.target.value)}
        onKeyDown={onKeyDown}
        className="resize-none overflow-y-auto bg-transparent px-1 text-sm leading-6 outline-none"
        style={{ minHeight: 24, maxHeight: 144 }}
      />
      <div className="flex items-center gap-2">
        <input ref={fileInput} type="file" multiple accept={ATTACHMENT_ACCEPT} hidden onChange={onFiles} data-testid="chat-file-input" />
        <button
          type="button"
          aria-label={ATTACH_LABEL}
          title={ATTACH_HINT}
          disabled={running || files.reading || !hasStore}
          onClick={() => fileInput.current?.click()}
          className="flex items-center gap-1 rounded-full p-2 hover:bg-default disabled:opacity-50"
        >
          {files.reading ? <Spinner size="sm" /> : <LuPaperclip aria-hidden="true" />}
          {files.reading && (
            <span role="status" className="sr-only">
              {READING_TEXT}
            </span>
          )}
        </button>
        <span aria-label={MODEL_LABEL} title={label.hint} className="truncate rounded-full bg-default px-2 py-0.5 text-xs">
          {label.text}
        </span>
        {quota && (
          <span aria-label={QUOTA_LABEL} className="text-xs text-muted">
            {quota}
          </span>
        )}
        <span className="flex-1" />
        {/* Distinct keys: were the stop button's element reused as the submit button, the click that
            stops would go on to submit the form once the element had changed its type. */}
        {running ? (
          <button key="stop" type="button" onClick={chat.stop} className="flex items-center gap-1 rounded-full bg-danger px-3 py-1.5 text-sm text-danger-foreground">
            <LuSquare aria-hidden="true" />
            Hentikan
          </button>
        ) : (
          <button key="send" type="submit" disabled={sendDisabled} className="flex items-center gap-1 rounded-full bg-accent px-3 py-1.5 text-sm text-accent-foreground disabled:opacity-50">
            <LuSend aria-hidden="true" />
            Kirim
          </button>
        )}
      </div>
    </form>
  );
}
