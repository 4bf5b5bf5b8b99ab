// Paper width, address, contact and closing line of the receipt design.
import type { PaperWidth } from '@/features/printing/escpos';
import { ADDRESS_MAX_LENGTH, CONTACT_MAX_LENGTH, FOOTER_MAX_LENGTH } from '@/features/printing/escpos/receiptDesign';
import * as text from './designTexts';
import type { DesignEditorState } from './useReceiptDesignEditor';

const FIELD = 'rounded border p-2 text-sm';
const LABEL = 'flex flex-col gap-1 text-sm font-semibold';

export function DesignFields({ editor }: { editor: DesignEditorState }) {
  const { working, change } = editor;
  return (
    <>
      <label className={LABEL}>
        {text.PAPER_LABEL}
        <select
          className={FIELD}
          value={working.paperWidth}
          onChange={(event) => change({ paperWidth: Number(event.target.value) as PaperWidth })}
        >
          {text.PAPER_OPTIONS.map(([width, label]) => (
            <option key={width} value={width}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <label className={LABEL}>
        {text.ADDRESS_LABEL}
        <textarea
          className={`${FIELD} resize-none`}
          rows={2}
          maxLength={ADDRESS_MAX_LENGTH}
          placeholder={text.ADDRESS_PLACEHOLDER}
          value={working.address}
          onChange={(event) => change({ address: event.target.value })}
        />
      </label>
      <label className={LABEL}>
        {text.CONTACT_LABEL}
        <input
          className={FIELD}
          maxLength={CONTACT_MAX_LENGTH}
          placeholder={text.CONTACT_PLACEHOLDER}
          value={working.contact}
          onChange={(event) => change({ contact: event.target.value })}
        />
      </label>
      <label className={LABEL}>
        {text.FOOTER_LABEL}
        <textarea
          className={`${FIELD} resize-none`}
          rows={2}
          maxLength={FOOTER_MAX_LENGTH}
          placeholder={text.FOOTER_PLACEHOLDER}
          value={working.footer}
          onChange={(event) => change({ footer: event.target.value })}
        />
      </label>
    </>
  );
}
