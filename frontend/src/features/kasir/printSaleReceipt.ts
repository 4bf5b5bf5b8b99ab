// Receipt printing from the success dialog, through the printing client.
import type { Transaction } from '@/lib/api/records';
import { printReceipt, readReceiptDesign } from '@/features/printing';

export async function printSaleReceipt(
  sale: Transaction,
  storeName: string,
  storeMetadata: unknown,
  stillCurrent: () => boolean,
): Promise<void> {
  await printReceipt(sale, storeName, readReceiptDesign(storeMetadata), stillCurrent);
}
