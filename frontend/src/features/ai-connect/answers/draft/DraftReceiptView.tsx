// The service's pricing of a sale draft, and the warning when it does not match the source receipt.
import type { DraftReceipt } from '../draftRequests';
import { catalogTotalText, receiptItemText, TOTAL_TOLERANCE, totalMismatchText } from './draftTexts';

export function DraftReceiptView({ receipt, sourceTotal }: { receipt: DraftReceipt; sourceTotal: number | null }) {
  const differs = sourceTotal !== null && Math.abs(sourceTotal - receipt.total_amount) > TOTAL_TOLERANCE;
  return (
    <div className="flex flex-col gap-1 text-sm">
      <p className="font-bold">{catalogTotalText(receipt.total_amount)}</p>
      <ul>
        {receipt.items.map((item, index) => (
          <li key={index}>{receiptItemText(index + 1, item.quantity, item.price)}</li>
        ))}
      </ul>
      {differs ? <p className="text-warning">{totalMismatchText(sourceTotal)}</p> : null}
    </div>
  );
}
