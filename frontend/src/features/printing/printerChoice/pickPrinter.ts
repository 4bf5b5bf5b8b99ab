import type { ThermalPrinter } from '@/features/printing/types';
import { loadPreferredPrinter } from './preferredPrinter';

/** The printer to use from `printers`: the chosen one, else the preferred one, else the only one. */
export function pickPrinter(
  printers: readonly ThermalPrinter[],
  chosen?: ThermalPrinter | null,
  options: { requireExplicitPick?: boolean } = {},
): ThermalPrinter | null {
  const byId = (id: string | undefined) => (id === undefined ? undefined : printers.find((printer) => printer.id === id));
  const picked = chosen ? byId(chosen.id) : undefined;
  if (picked) return picked;
  if (!options.requireExplicitPick) {
    const preferred = byId(loadPreferredPrinter()?.id);
    if (preferred) return preferred;
  }
  return printers.length === 1 ? printers[0] : null;
}
