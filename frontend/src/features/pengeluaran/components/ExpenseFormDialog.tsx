// "Buat Pengeluaran" / "Edit Pengeluaran": amount, description, calendar date, category and payment method.
import { Input, Label, TextField } from '@heroui/react';
import { ChoiceField } from '@/components/form/ChoiceField';
import { DateTextField } from '@/components/form/DateTextField';
import { FormDialog } from '@/components/form/FormDialog';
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
  return (
    <FormDialog
      isOpen={isOpen}
      heading={form.editing ? 'Edit Pengeluaran' : 'Buat Pengeluaran'}
      saving={saving}
      onRequestClose={form.requestClose}
      onSave={() => void form.save()}
    >
      <NumberInputField
        label="Jumlah"
        kind="rupiah"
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
      <DateTextField label="Tanggal" isRequired value={values.date} onChange={(date) => setField('date', date)} />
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
    </FormDialog>
  );
}
