// "Buat Pengeluaran" / "Edit Pengeluaran": amount, description, calendar date, category and payment method.
import { Button, Input, Label, Modal, Spinner, TextField } from '@heroui/react';
import type { FormEvent } from 'react';
import { ChoiceField } from '@/components/form/ChoiceField';
import { NumberInputField } from '@/components/form/NumberInputField';
import type { Expense } from '@/lib/api/records';
import { EXPENSE_CATEGORY_CHOICES, EXPENSE_PAYMENT_CHOICES } from '../expenseTexts';
import { useExpenseForm } from '../useExpenseForm';

export interface ExpenseFormDialogProps {
  expense: Expense | null;
  isOpen: boolean;
  onClose: () => void;
  onSuccess: () => void;
}

export function ExpenseFormDialog({ expense, isOpen, onClose, onSuccess }: ExpenseFormDialogProps) {
  const form = useExpenseForm({ expense, isOpen, onClose, onSuccess });
  const { values, setField, saving } = form;
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void form.save();
  };
  return (
    <Modal.Backdrop
      isOpen={isOpen}
      isDismissable={!saving}
      isKeyboardDismissDisabled={saving}
      onOpenChange={(open) => (open ? undefined : form.requestClose())}
    >
      <Modal.Container scroll="inside">
        <Modal.Dialog>
          <Modal.CloseTrigger isDisabled={saving} />
          <Modal.Header>
            <Modal.Heading>{form.editing ? 'Edit Pengeluaran' : 'Buat Pengeluaran'}</Modal.Heading>
          </Modal.Header>
          <form onSubmit={submit} noValidate className="flex min-h-0 flex-1 flex-col">
            <Modal.Body className="flex flex-col gap-4">
              <NumberInputField
                label="Jumlah"
                rupiah
                isRequired
                minValue={0}
                value={values.amount}
                onChange={(amount) => setField('amount', amount)}
              />
              <TextField
                fullWidth
                isRequired
                validationBehavior="aria"
                value={values.description}
                onChange={(description) => setField('description', description)}
              >
                <Label>Deskripsi</Label>
                <Input placeholder="Masukkan deskripsi pengeluaran" />
              </TextField>
              <TextField fullWidth isRequired validationBehavior="aria" value={values.date} onChange={(date) => setField('date', date)}>
                <Label>Tanggal</Label>
                <Input type="date" />
              </TextField>
              <ChoiceField
                label="Kategori"
                placeholder="Pilih kategori"
                isRequired
                value={values.category}
                choices={EXPENSE_CATEGORY_CHOICES}
                onChange={(category) => setField('category', category)}
              />
              <ChoiceField
                label="Metode Pembayaran"
                placeholder="Pilih metode pembayaran"
                isRequired
                value={values.paymentMethod}
                choices={EXPENSE_PAYMENT_CHOICES}
                onChange={(method) => setField('paymentMethod', method)}
              />
            </Modal.Body>
            <Modal.Footer>
              <Button variant="secondary" isDisabled={saving} onPress={form.requestClose}>
                Batal
              </Button>
              <Button type="submit" isPending={saving}>
                {saving ? (
                  <>
                    <Spinner size="sm" color="current" aria-hidden="true" /> Menyimpan...
                  </>
                ) : (
                  'Simpan'
                )}
              </Button>
            </Modal.Footer>
          </form>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
