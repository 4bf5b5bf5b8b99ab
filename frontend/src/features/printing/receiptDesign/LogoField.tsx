// The receipt logo: its picture, upload or replace, remove, and whether receipts show it.
import { useRef } from 'react';
import * as text from './designTexts';
import type { DesignEditorState } from './useReceiptDesignEditor';

const BUTTON = 'rounded-lg border px-3 py-2 text-sm disabled:opacity-50';

export function LogoField({ editor }: { editor: DesignEditorState }) {
  const input = useRef<HTMLInputElement>(null);
  const { working, busy, processing } = editor;
  const logo = working.logoDataUrl;
  return (
    <div className="flex flex-col gap-2">
      <span className="text-sm font-semibold">{text.LOGO_LABEL}</span>
      {logo && <img src={logo} alt={text.LOGO_ALT} className="max-h-20 max-w-32 self-start border bg-white p-1" />}
      <input
        ref={input}
        type="file"
        hidden
        accept={text.LOGO_ACCEPT}
        aria-label={text.LOGO_INPUT_LABEL}
        disabled={busy}
        onChange={(event) => {
          const file = event.target.files?.[0];
          // Emptied at once, so the same file can be chosen again.
          event.target.value = '';
          void editor.chooseLogo(file);
        }}
      />
      <div className="flex flex-wrap gap-2">
        <button type="button" className={BUTTON} disabled={busy} onClick={() => input.current?.click()}>
          {processing ? text.LOGO_PROCESSING : logo ? text.LOGO_REPLACE : text.LOGO_UPLOAD}
        </button>
        {logo && (
          <button type="button" className={BUTTON} disabled={busy} onClick={() => editor.change({ logoDataUrl: null })}>
            {text.LOGO_REMOVE}
          </button>
        )}
      </div>
      <p className="text-xs text-default-500">{text.LOGO_NOTE}</p>
      {logo && (
        <label className="flex items-center gap-2 text-sm">
          <input
            type="checkbox"
            checked={working.showLogo}
            disabled={busy}
            onChange={(event) => editor.change({ showLogo: event.target.checked })}
          />
          {text.SHOW_LOGO}
        </label>
      )}
    </div>
  );
}
