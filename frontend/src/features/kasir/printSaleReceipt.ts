// Receipt printing from the success dialog. The printing client is not part of this build yet,
// so every print is refused with the text for a device without a print service.
import type { Transaction } from '../../lib/api/records';

export const NO_PRINT_SERVICE_TEXT = 'Perangkat ini tidak menyediakan layanan cetak.';

export async function printSaleReceipt(
  _sale: Transaction,
  _storeName: string,
  _storeMetadata: unknown,
  _stillCurrent: () => boolean,
): Promise<void> {
  throw new Error(NO_PRINT_SERVICE_TEXT);
}
