// One interface over the four roads to a receipt printer, and the choice of the road that serves now.
import type { PrintGuard, PrintTransportKind, ThermalPrinter } from '@/features/printing/types';

export interface ListOptions {
  /** Whether the listing may ask the user for a permission (Android Bluetooth). */
  requestPermission: boolean;
}

export interface PrintTransport {
  readonly kind: PrintTransportKind;
  /** The printers this transport reaches. */
  list(options: ListOptions): Promise<ThermalPrinter[]>;
  /** Connects the chosen printer, or the one this transport's rule picks; answers the printers of that moment. */
  connect(chosen: ThermalPrinter | null | undefined): Promise<ThermalPrinter[]>;
  /** Lets go of whatever this transport holds; a failure of the other side is ignored. */
  disconnect(): Promise<void>;
  /** Delivers one ESC/POS job unchanged. */
  print(printer: ThermalPrinter, bytes: Uint8Array, signal?: AbortSignal | null, guard?: PrintGuard | null): Promise<void>;
  /** Whether this transport believes a printer connection open (synchronous). */
  status(): boolean;
}
