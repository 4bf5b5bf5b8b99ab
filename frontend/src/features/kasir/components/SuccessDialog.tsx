// "Pembayaran Berhasil": the recorded sale and its receipt print.
import { Button, Modal } from '@heroui/react';
import { memo } from 'react';
import type { Transaction } from '@/lib/api/records';
import { formatRupiah, paymentMethodLabel, saleAnnouncement } from '@/features/kasir/formatting';

export interface SuccessDialogProps {
  sale: Transaction | null;
  printing: boolean;
  printError: string;
  printSent: string;
  onPrint: () => void;
  onClose: () => void;
}

export const SuccessDialog = memo(function SuccessDialog({ sale, printing, printError, printSent, onPrint, onClose }: SuccessDialogProps) {
  return (
    <Modal.Backdrop isOpen={sale !== null} onOpenChange={(open) => (open ? undefined : onClose())}>
      <Modal.Container>
        <Modal.Dialog>
          {sale ? (
            <>
              <Modal.Header>
                <Modal.Heading>Pembayaran Berhasil</Modal.Heading>
              </Modal.Header>
              <Modal.Body className="flex flex-col gap-3">
                <p>{saleAnnouncement(sale)}</p>
                <dl className="grid grid-cols-2 gap-1 text-sm">
                  <dt>Metode Pembayaran</dt>
                  <dd>{paymentMethodLabel(sale.payment_method)}</dd>
                  <dt>Total</dt>
                  <dd className="font-semibold">{formatRupiah(sale.total_amount)}</dd>
                </dl>
                {/* One line kept in place, so the buttons below never move when it changes. */}
                <p role={printError ? 'alert' : 'status'} className={`min-h-5 text-sm ${printError ? 'text-danger' : 'text-success'}`}>
                  {printError || printSent}
                </p>
              </Modal.Body>
              <Modal.Footer>
                <Button variant="secondary" isPending={printing} onPress={onPrint}>
                  Cetak Struk
                </Button>
                <Button onPress={onClose}>Transaksi Baru</Button>
              </Modal.Footer>
            </>
          ) : null}
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
});
