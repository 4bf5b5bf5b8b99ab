import { Chip } from '@heroui/react';
import { LuTriangleAlert } from 'react-icons/lu';
import { stockStatus } from '../stockStatus';

export function StockBadge({ stock }: { stock: number }) {
  const status = stockStatus(stock);
  return (
    <Chip size="sm" variant="soft" color={status.color}>
      {status.color === 'warning' ? <LuTriangleAlert aria-hidden="true" /> : null}
      <Chip.Label>{status.label}</Chip.Label>
    </Chip>
  );
}
