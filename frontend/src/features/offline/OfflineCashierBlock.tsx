// The cashier page's line while the device holds no copy of the store: it says so and offers to prepare it.
import { Button } from '@heroui/react';
import { useState } from 'react';
import { useOfflineContext } from './offlineContext';
import { CASHIER_NOT_READY_TEXT, CASHIER_PREPARING_TEXT, PREPARE_BUTTON_TEXT } from './offlineTexts';

export function OfflineCashierBlock() {
  const offline = useOfflineContext();
  const [failure, setFailure] = useState<string | null>(null);
  if (!offline || offline.status.readyAt !== null) return null;
  const { status, busy, prepare } = offline;
  return (
    <div role="status" className="flex flex-wrap items-center gap-3 rounded-xl border border-warning p-3 text-sm">
      <p className="flex-1">{status.preparing ? CASHIER_PREPARING_TEXT : (failure ?? CASHIER_NOT_READY_TEXT)}</p>
      <Button size="sm" variant="secondary" isDisabled={busy || offline.local} onPress={() => void prepare().then(setFailure)}>
        {PREPARE_BUTTON_TEXT}
      </Button>
    </div>
  );
}
