// Receipt printing from the success dialog, through the printing client.
import type { Transaction } from '@/lib/api/records';
import { printReceipt } from '@/features/printing';
import { readReceiptDesign } from '@/features/printing/escpos';

export async function printSaleReceipt(
  sale: Transaction,
  storeName: string,
  storeMetadata: unknown,
  stillCurrent: () => boolean,
): Promise<void> {
  await printReceipt(sale, storeName, readReceiptDesign(storeMetadata), stillCurrent);
}
