// Receipt printing from the success dialog, through the printing client; answers where it went.
import type { Transaction } from '@/lib/api/records';
import { printReceipt, readReceiptDesign } from '@/features/printing';

export async function printSaleReceipt(
  sale: Transaction,
  storeName: string,
  storeMetadata: unknown,
  stillCurrent: () => boolean,
): Promise<string | null> {
  return printReceipt(sale, storeName, readReceiptDesign(storeMetadata), stillCurrent);
}
