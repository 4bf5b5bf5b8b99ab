// "Transaction <id>": a sale's lines, discount, total, payment and time; its void and receipt print.
import { Button, Modal, Spinner } from '@heroui/react';
import { LuTriangleAlert } from 'react-icons/lu';
import { formatDateTime } from '@/lib/format/formatDateTime';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { transactionIdText } from '@/features/transaksi/transactionTexts';
import { DiscountRow } from './DiscountRow';
import { SaleSummary } from './SaleSummary';
import { useTransactionDetail, type TransactionDetail } from './useTransactionDetail';
import { VoidForm } from './VoidForm';

export interface TransactionDetailDialogProps {
  transactionId: number | null;
  isOpen: boolean;
  onClose: () => void;
  onVoided: () => void;
}

function DetailBody({ detail }: { detail: TransactionDetail }) {
  const { sale } = detail;
  if (detail.loading) return <p className="py-6 text-center text-muted">Loading...</p>;
  if (detail.loadError || !sale) {
    return (
      <div className="flex flex-col items-center gap-3 py-6 text-center">
        <p role="alert">{detail.loadError}</p>
        {detail.loadError ? (
          <Button variant="secondary" onPress={detail.reload}>
            Coba lagi
          </Button>
        ) : null}
      </div>
    );
  }
  const items = sale.items ?? [];
  return (
    <div className="flex flex-col gap-4">
      <table className="w-full text-sm">
        <thead>
          <tr className="text-left text-muted">
            <th className="py-1 font-medium">Nama Barang</th>
            <th className="py-1 font-medium">Pembelian</th>
            <th className="py-1 text-right font-medium">Total Harga</th>
          </tr>
        </thead>
        <tbody>
          {items.map((item) => (
            <tr key={item.id} className="border-t border-separator">
              <td className="py-2 pr-2">{item.product_name}</td>
              <td className="py-2 pr-2">{`${item.quantity} x ${formatRupiah(item.price)}`}</td>
              <td className="py-2 text-right">{formatRupiah(item.price * item.quantity)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {sale.discount ? <DiscountRow text={sale.discount} items={items} lookup={detail.codeLookup} /> : null}
      <SaleSummary sale={sale} />
      {sale.voided_at ? (
        <p role="status" className="rounded-lg border border-danger bg-danger-soft p-3 text-sm text-danger">
          {`Transaksi dibatalkan pada ${formatDateTime(sale.voided_at)}. Alasan: ${sale.void_reason ?? ''}`}
        </p>
      ) : null}
      {detail.isAdmin && !sale.voided_at ? <VoidForm detail={detail} /> : null}
    </div>
  );
}

export function TransactionDetailDialog({ transactionId, isOpen, onClose, onVoided }: TransactionDetailDialogProps) {
  const detail = useTransactionDetail({ transactionId, isOpen, onVoided });
  const isWide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const title = `Transaction ${transactionId === null ? '' : transactionIdText(transactionId)}`;
  const printable = Boolean(detail.sale) && !detail.loading && !detail.sale?.voided_at;
  return (
    <Modal.Backdrop isOpen={isOpen} onOpenChange={(open) => (open ? undefined : onClose())}>
      <Modal.Container size={isWide ? 'lg' : 'full'} scroll="inside">
        <Modal.Dialog aria-label={title}>
          <Modal.CloseTrigger />
          <Modal.Header>
            <Modal.Heading>{title}</Modal.Heading>
          </Modal.Header>
          <Modal.Body>
            <DetailBody detail={detail} />
          </Modal.Body>
          <Modal.Footer className="flex flex-wrap items-center gap-2">
            {detail.printError ? (
              <p role="alert" className="flex flex-1 items-center gap-1 text-sm text-danger">
                <LuTriangleAlert aria-hidden="true" />
                {detail.printError}
              </p>
            ) : null}
            <Button variant="secondary" isDisabled={!printable} isPending={detail.printing} onPress={() => void detail.printSale()}>
              {detail.printing ? <Spinner size="sm" color="current" /> : null}
              Cetak struk
            </Button>
            <Button onPress={onClose}>Tutup</Button>
          </Modal.Footer>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
