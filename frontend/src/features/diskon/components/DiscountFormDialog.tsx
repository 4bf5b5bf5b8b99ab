// "Buat Diskon" / "Edit Diskon": name, code, type, the product of a per-item discount, and the percentage.
import { Input, Label, TextField } from '@heroui/react';
import { ChoiceField } from '@/components/form/ChoiceField';
import { FormDialog } from '@/components/form/FormDialog';
import { NumberInputField } from '@/components/form/NumberInputField';
import type { Discount } from '@/lib/api/records';
import { MAX_PERCENTAGE, MIN_PERCENTAGE } from '../discountForm';
import { DISCOUNT_TYPE_CHOICES } from '../discountTexts';
import { useDiscountForm } from '../useDiscountForm';
import { DiscountProductField } from './DiscountProductField';

export interface DiscountFormDialogProps {
  discount: Discount | null;
  isOpen: boolean;
  onClose: () => void;
  onSuccess: () => void;
}

export function DiscountFormDialog({ discount, isOpen, onClose, onSuccess }: DiscountFormDialogProps) {
  const form = useDiscountForm({ discount, isOpen, onClose, onSuccess });
  const { values, setField, saving } = form;
  return (
    <FormDialog
      isOpen={isOpen}
      heading={form.editing ? 'Edit Diskon' : 'Buat Diskon'}
      saving={saving}
      onRequestClose={form.requestClose}
      onSave={() => void form.save()}
    >
      <TextField fullWidth isRequired validationBehavior="aria" value={values.name} onChange={(name) => setField('name', name)}>
        <Label>Nama Diskon</Label>
        <Input placeholder="Masukkan nama diskon" />
      </TextField>
      <TextField fullWidth isRequired validationBehavior="aria" value={values.code} onChange={(code) => setField('code', code)}>
        <Label>Kode Diskon</Label>
        <Input placeholder="Masukkan kode diskon" />
      </TextField>
      <ChoiceField
        label="Tipe Diskon"
        isRequired
        value={values.type}
        choices={DISCOUNT_TYPE_CHOICES}
        onChange={(type) => setField('type', type)}
      />
      {values.type === 'individual_item' ? <DiscountProductField form={form} /> : null}
      <NumberInputField
        label="Persentase Diskon (%)"
        kind="percent"
        isRequired
        minValue={MIN_PERCENTAGE}
        maxValue={MAX_PERCENTAGE}
        value={values.percentage}
        onChange={(percentage) => setField('percentage', percentage)}
      />
    </FormDialog>
  );
}
