// The admin's form that cancels (or returns) a whole sale with a reason.
import { Button, Input, Label, TextField } from '@heroui/react';
import type { TransactionDetail } from './useTransactionDetail';

export function VoidForm({ detail }: { detail: TransactionDetail }) {
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-separator p-3" aria-label="Batalkan / retur seluruh transaksi">
      <TextField value={detail.reason} onChange={detail.setReason} isDisabled={detail.voiding}>
        <Label>Batalkan / retur seluruh transaksi</Label>
        <Input id="void-reason" placeholder="Alasan pembatalan atau retur" />
      </TextField>
      <p className="text-xs text-muted">Seluruh barang kembali ke stok dan penjualan ini keluar dari ringkasan.</p>
      {detail.voidError ? (
        <p role="alert" className="text-sm text-danger">
          {detail.voidError}
        </p>
      ) : null}
      <Button variant="danger" isDisabled={!detail.canVoid} onPress={() => void detail.confirmVoid()}>
        {detail.voiding ? 'Memproses...' : 'Konfirmasi pembatalan'}
      </Button>
    </section>
  );
}
