// "Buat Diskon" / "Edit Diskon": name, code, type, the product of a per-item discount, and the percentage.
import { Button, Input, Label, Modal, Spinner, TextField } from '@heroui/react';
import type { FormEvent } from 'react';
import { ChoiceField } from '@/components/form/ChoiceField';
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
            <Modal.Heading>{form.editing ? 'Edit Diskon' : 'Buat Diskon'}</Modal.Heading>
          </Modal.Header>
          <form onSubmit={submit} noValidate className="flex min-h-0 flex-1 flex-col">
            <Modal.Body className="flex flex-col gap-4">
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
                isRequired
                minValue={MIN_PERCENTAGE}
                maxValue={MAX_PERCENTAGE}
                value={values.percentage}
                onChange={(percentage) => setField('percentage', percentage)}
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
