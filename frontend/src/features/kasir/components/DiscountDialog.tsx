// "Atur Diskon": one discount by code or direct, percent or amount.
import { Button, Input, Label, Modal, Spinner, Tabs, TextField } from '@heroui/react';
import { memo } from 'react';
import { NumberInputField } from '@/components/form/NumberInputField';
import { appliedCodeText, MAX_PERCENT, type DiscountMode } from '@/features/kasir/discountRules';
import { formatRupiah } from '@/features/kasir/formatting';
import type { DiscountControls } from '@/features/kasir/useDiscount';

export interface DiscountDialogProps extends DiscountControls {
  isOpen: boolean;
  onClose: () => void;
  subtotal: number;
  amount: number;
}

export const FREE_SALE_CONFIRM_TEXT = 'Diskon 100% membuat total belanja Rp 0. Tetap pakai diskon ini?';

export const DiscountDialog = memo(function DiscountDialog({
  isOpen,
  onClose,
  subtotal,
  amount,
  discount,
  setCode,
  setMode,
  setKind,
  setValue,
  resetDiscount,
}: DiscountDialogProps) {
  const applied = appliedCodeText(discount);
  const percent = discount.kind === 'percent';
  // A direct discount of the whole sale is asked about before the dialog lets it stand.
  const close = () => {
    const free = discount.mode === 'direct' && percent && (discount.value ?? 0) >= MAX_PERCENT;
    if (free && !window.confirm(FREE_SALE_CONFIRM_TEXT)) return;
    onClose();
  };
  return (
    <Modal.Backdrop isOpen={isOpen} onOpenChange={(open) => (open ? undefined : close())}>
      <Modal.Container>
        <Modal.Dialog>
          <Modal.CloseTrigger />
          <Modal.Header>
            <Modal.Heading>Atur Diskon</Modal.Heading>
          </Modal.Header>
          <Modal.Body>
            <Tabs selectedKey={discount.mode} onSelectionChange={(key) => setMode(key as DiscountMode)}>
              <Tabs.ListContainer>
                <Tabs.List aria-label="Jenis diskon">
                  <Tabs.Tab id="kode">
                    Kode
                    <Tabs.Indicator />
                  </Tabs.Tab>
                  <Tabs.Tab id="direct">
                    Direct
                    <Tabs.Indicator />
                  </Tabs.Tab>
                </Tabs.List>
              </Tabs.ListContainer>
              <Tabs.Panel id="kode" className="flex flex-col gap-2 pt-3">
                <TextField value={discount.code} onChange={setCode} isDisabled={discount.lookingUp}>
                  <Label>Kode Diskon</Label>
                  <div className="flex items-center gap-2">
                    <Input placeholder="Kode diskon" className="flex-1" />
                    {discount.lookingUp ? <Spinner size="sm" aria-label="Memeriksa kode" /> : null}
                  </div>
                </TextField>
                {discount.lookupError ? (
                  <p role="alert" className="text-sm text-danger">
                    {discount.lookupError}
                  </p>
                ) : null}
                {applied ? <p className="text-sm text-success">{applied}</p> : null}
              </Tabs.Panel>
              <Tabs.Panel id="direct" className="flex flex-col gap-3 pt-3">
                <div className="flex gap-2">
                  <Button variant={percent ? 'primary' : 'secondary'} onPress={() => setKind('percent')}>
                    Persen (%)
                  </Button>
                  <Button variant={percent ? 'secondary' : 'primary'} onPress={() => setKind('amount')}>
                    Nominal (Rp)
                  </Button>
                </div>
                <NumberInputField
                  key={discount.kind}
                  label={percent ? 'Diskon (%)' : 'Diskon (Rp)'}
                  kind={percent ? 'percent' : 'rupiah'}
                  value={discount.value}
                  minValue={0}
                  maxValue={percent ? MAX_PERCENT : Math.max(0, subtotal)}
                  onChange={setValue}
                />
                {amount > 0 ? <p className="text-sm">{`Potongan ${formatRupiah(amount)}`}</p> : null}
              </Tabs.Panel>
            </Tabs>
          </Modal.Body>
          <Modal.Footer>
            {amount > 0 ? (
              <Button variant="danger-soft" onPress={resetDiscount}>
                Hapus Diskon
              </Button>
            ) : null}
            <Button onPress={close}>Selesai</Button>
          </Modal.Footer>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
});
