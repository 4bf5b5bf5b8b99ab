// Feed and cut of the preferred printer; every change is saved for that printer at once.
import type { CutMode, ReceiptSettings } from '@/features/printing/escpos';
import { MAX_FEED_LINES } from '@/features/printing/escpos/receiptSettings';
import * as text from './printerSettingsTexts';

export interface PrinterReceiptOptionsProps {
  settings: ReceiptSettings;
  disabled: boolean;
  onChange: (change: Partial<ReceiptSettings>) => void;
}

export function PrinterReceiptOptions({ settings, disabled, onChange }: PrinterReceiptOptionsProps) {
  return (
    <fieldset className="flex flex-col gap-2" disabled={disabled}>
      <legend className="font-semibold">{text.SETTINGS_GROUP}</legend>
      <label className="flex flex-col gap-1 text-sm">
        {text.FEED_LABEL}
        <select
          value={settings.feedLines}
          onChange={(event) => onChange({ feedLines: Number(event.target.value) })}
          className="rounded border p-2"
        >
          {Array.from({ length: MAX_FEED_LINES + 1 }, (_, lines) => (
            <option key={lines} value={lines}>
              {lines}
              {text.FEED_UNIT}
            </option>
          ))}
        </select>
      </label>
      <label className="flex flex-col gap-1 text-sm">
        {text.CUT_LABEL}
        <select
          value={settings.cutMode}
          onChange={(event) => onChange({ cutMode: event.target.value as CutMode })}
          className="rounded border p-2"
        >
          {text.CUT_OPTIONS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <p className="text-xs text-default-500">{text.SETTINGS_NOTE}</p>
    </fieldset>
  );
}
