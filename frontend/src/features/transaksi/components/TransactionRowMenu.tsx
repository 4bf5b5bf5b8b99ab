// The action menu of a sale: detail, edit, print the receipt again, and void (admins).
import { Button, Dropdown, Label } from '@heroui/react';
import { LuEllipsisVertical, LuLoaderCircle } from 'react-icons/lu';
import type { TransactionRow } from '@/lib/api/records';
import { transactionIdText } from '@/features/transaksi/transactionTexts';

export interface RowActions {
  isAdmin: boolean;
  printingTransactionId: number | null;
  onDetail: (id: number) => void;
  onEdit: (id: number) => void;
  onPrint: (id: number) => void;
  onVoid: (id: number) => void;
}

type ActionId = 'detail' | 'edit' | 'print' | 'delete';

export function TransactionRowMenu({ row, actions }: { row: Pick<TransactionRow, 'id' | 'voided_at'>; actions: RowActions }) {
  const voided = Boolean(row.voided_at);
  const printing = actions.printingTransactionId === row.id;
  const disabled: ActionId[] = printing ? ['print'] : [];
  const run = (key: ActionId) => {
    if (key === 'detail') actions.onDetail(row.id);
    else if (key === 'edit') actions.onEdit(row.id);
    else if (key === 'print') actions.onPrint(row.id);
    else actions.onVoid(row.id);
  };
  return (
    <Dropdown>
      <Button isIconOnly size="sm" variant="ghost" aria-label={`Aksi transaksi ${transactionIdText(row.id)}`}>
        <LuEllipsisVertical />
      </Button>
      <Dropdown.Popover placement="bottom end">
        <Dropdown.Menu onAction={(key) => run(key as ActionId)} disabledKeys={disabled}>
          <Dropdown.Item id="detail" textValue="Detail">
            <Label>Detail</Label>
          </Dropdown.Item>
          {voided ? null : (
            <Dropdown.Item id="edit" textValue="Edit">
              <Label>Edit</Label>
            </Dropdown.Item>
          )}
          {voided ? null : (
            <Dropdown.Item id="print" textValue={printing ? 'Mencetak…' : 'Cetak struk'}>
              {printing ? <LuLoaderCircle className="animate-spin" aria-hidden="true" /> : null}
              <Label>{printing ? 'Mencetak…' : 'Cetak struk'}</Label>
            </Dropdown.Item>
          )}
          {actions.isAdmin && !voided ? (
            <Dropdown.Item id="delete" textValue="Batalkan transaksi" variant="danger">
              <Label>Batalkan transaksi</Label>
            </Dropdown.Item>
          ) : null}
        </Dropdown.Menu>
      </Dropdown.Popover>
    </Dropdown>
  );
}
