// The design form beside its live preview; while saving or processing a logo the whole form is disabled.
import { DesignFields } from './DesignFields';
import * as text from './designTexts';
import { LogoField } from './LogoField';
import { ReceiptPreview } from './ReceiptPreview';
import { useReceiptDesignEditor, type DesignStore } from './useReceiptDesignEditor';

const BUTTON = 'rounded-lg border px-3 py-2 text-sm disabled:opacity-50';

export interface ReceiptDesignEditorProps {
  store: DesignStore;
  /** Called after a save, to refresh the store list. */
  onSaved: () => Promise<void> | void;
}

export function ReceiptDesignEditor({ store, onSaved }: ReceiptDesignEditorProps) {
  const editor = useReceiptDesignEditor(store, onSaved);
  const { working, busy, saving, error, success } = editor;
  return (
    <div className="grid gap-6 lg:grid-cols-[minmax(0,1fr)_minmax(280px,320px)]">
      <form
        className="flex flex-col gap-4"
        onSubmit={(event) => {
          event.preventDefault();
          void editor.save();
        }}
      >
        <fieldset disabled={busy} className="flex flex-col gap-4">
          <LogoField editor={editor} />
          <DesignFields editor={editor} />
        </fieldset>
        {error && (
          <p role="alert" className="text-sm text-danger">
            {error}
          </p>
        )}
        {success && (
          <p role="status" className="text-sm text-success">
            {success}
          </p>
        )}
        <div className="flex flex-wrap gap-2">
          <button type="button" className={BUTTON} disabled={busy} onClick={() => void editor.printSample()}>
            {text.BUTTON_SAMPLE}
          </button>
          <button type="button" className={BUTTON} disabled={busy} onClick={editor.resetToDefaults}>
            {text.BUTTON_DEFAULTS}
          </button>
          <button type="submit" className={`${BUTTON} font-semibold`} disabled={busy || !editor.changed}>
            {saving ? text.BUTTON_SAVING : text.BUTTON_SAVE}
          </button>
        </div>
        <p className="text-xs text-default-500">{text.NOTE}</p>
      </form>
      <section aria-labelledby="receipt-preview-heading" className="flex flex-col gap-2">
        <h3 id="receipt-preview-heading" className="font-semibold">
          {text.PREVIEW_HEADING}
        </h3>
        <p className="text-xs text-default-500">{text.previewCaption(working.paperWidth)}</p>
        <ReceiptPreview storeName={store.name} design={working} />
      </section>
    </div>
  );
}
