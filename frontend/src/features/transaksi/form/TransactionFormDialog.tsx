// "Edit Transaksi": change a sale's lines, payment method, discount and time.
import { Button, Modal, Spinner } from '@heroui/react';
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { DETAIL_LOAD_FAILED_TEXT } from '@/features/transaksi/transactionTexts';
import { AddItemsSection } from './AddItemsSection';
import { CartSection } from './CartSection';
import { DetailsSection } from './DetailsSection';
import { useTransactionForm, type TransactionForm } from './useTransactionForm';

export interface TransactionFormDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onSuccess: () => void;
  transactionId: number | null;
}

function FormBody({ form }: { form: TransactionForm }) {
  if (form.loading) {
    return (
      <div className="flex items-center justify-center gap-2 py-8" role="status">
        <Spinner size="sm" />
        <span>Memuat transaksi...</span>
      </div>
    );
  }
  if (form.loadFailed) return <p role="alert">{DETAIL_LOAD_FAILED_TEXT}</p>;
  return (
    <div className="flex flex-col gap-5">
      {form.saveError ? (
        <p role="alert" className="text-sm text-danger">
          {form.saveError}
        </p>
      ) : null}
      <AddItemsSection form={form} />
      <CartSection form={form} />
      <DetailsSection form={form} />
    </div>
  );
}

export function TransactionFormDialog({ isOpen, onClose, onSuccess, transactionId }: TransactionFormDialogProps) {
  const form = useTransactionForm({ isOpen, transactionId, onClose, onSuccess });
  const isWide = useMediaQuery(WIDE_LAYOUT_QUERY);
  return (
    <Modal.Backdrop isOpen={isOpen} onOpenChange={(open) => (open ? undefined : form.requestClose())} isDismissable={!form.saving}>
      <Modal.Container size={isWide ? 'lg' : 'full'} scroll="inside">
        <Modal.Dialog aria-label="Edit Transaksi">
          <Modal.CloseTrigger isDisabled={form.saving} />
          <Modal.Header>
            <Modal.Heading>Edit Transaksi</Modal.Heading>
          </Modal.Header>
          <Modal.Body>
            <FormBody form={form} />
          </Modal.Body>
          <Modal.Footer>
            <Button variant="secondary" isDisabled={form.saving} onPress={form.requestClose}>
              Cancel
            </Button>
            <Button isDisabled={!form.canSave} onPress={() => void form.save()}>
              {form.saving ? (
                <>
                  <Spinner size="sm" color="current" />
                  Processing...
                </>
              ) : (
                'Simpan perubahan'
              )}
            </Button>
          </Modal.Footer>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
