// The edited product's stock history, in the order the API gave it.
import { Disclosure } from '@heroui/react';
import type { StockMovement } from '@/lib/api/records';
import { formatLocalDateTime } from '@/lib/format/dateTime';

export const NO_MOVEMENTS_TEXT = 'Belum ada perubahan stok yang tercatat.';

export function movementLine(movement: StockMovement): string {
  return `${formatLocalDateTime(movement.created_at)}: ${movement.stock_before} → ${movement.stock_after} (${movement.reason})`;
}

export function StockHistory({ movements }: { movements: readonly StockMovement[] }) {
  return (
    <Disclosure className="rounded-xl border border-separator px-3 py-2">
      <Disclosure.Heading>
        <Disclosure.Trigger className="flex w-full items-center justify-between text-sm font-medium">
          {`Riwayat stok (${movements.length} terbaru)`}
          <Disclosure.Indicator />
        </Disclosure.Trigger>
      </Disclosure.Heading>
      <Disclosure.Content>
        <Disclosure.Body className="pt-2 text-sm">
          {movements.length === 0 ? (
            <p className="text-muted">{NO_MOVEMENTS_TEXT}</p>
          ) : (
            <ul className="flex flex-col gap-1" aria-label="Riwayat stok">
              {movements.map((movement) => (
                <li key={movement.id}>{movementLine(movement)}</li>
              ))}
            </ul>
          )}
        </Disclosure.Body>
      </Disclosure.Content>
    </Disclosure>
  );
}
