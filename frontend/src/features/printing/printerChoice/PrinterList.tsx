// The printers of the active transport; tapping one makes it the preferred printer without connecting it.
import type { PrintTransportKind, ThermalPrinter } from '@/features/printing/types';
import { connectionKindText, devicePath } from '@/features/printing/printerPlace';
import * as text from './printerSettingsTexts';

export interface PrinterListProps {
  kind: PrintTransportKind;
  printers: readonly ThermalPrinter[];
  preferred: ThermalPrinter | null;
  connected: boolean;
  onChoose: (printer: ThermalPrinter) => void;
}

export function PrinterList({ kind, printers, preferred, connected, onChoose }: PrinterListProps) {
  return (
    <div role="region" aria-label={text.PRINTER_LIST_LABEL} className="flex max-h-72 flex-col gap-2 overflow-y-auto">
      {printers.length === 0 ? (
        <div className="rounded-lg border border-dashed p-4 text-sm">
          <p className="font-semibold">{text.EMPTY_LIST}</p>
          <p>{text.EMPTY_LIST_HINT[kind]}</p>
        </div>
      ) : (
        printers.map((printer) => {
          const isPreferred = printer.id === preferred?.id;
          const live = isPreferred && connected;
          return (
            <button
              key={printer.id}
              type="button"
              aria-pressed={isPreferred}
              onClick={() => onChoose(printer)}
              className={`flex items-center justify-between rounded-lg border p-3 text-left ${isPreferred ? 'border-primary' : ''}`}
            >
              <span className="flex flex-col">
                <span className="font-semibold">{printer.name}</span>
                <span className="text-xs text-default-500">
                  {connectionKindText(printer.connection)}
                  {devicePath(printer) && !printer.name.includes(printer.id) ? ` · ${printer.id}` : ''} · {live ? text.STATE_CONNECTED : text.STATE_AVAILABLE}
                </span>
              </span>
              {isPreferred && <span className="text-sm">✓ {live ? text.MARK_CONNECTED : text.MARK_CHOSEN}</span>}
            </button>
          );
        })
      )}
    </div>
  );
}
