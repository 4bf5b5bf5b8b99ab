// "Transaction Details": payment method, discount and the time of the sale.
import { Input, Label, ListBox, Select, TextField } from '@heroui/react';
import { useId } from 'react';
import { DateTimeTextField } from '@/components/form/DateTimeTextField';
import { NumberInputField } from '@/components/form/NumberInputField';
import type { SalesPaymentMethod } from '@/lib/api/records';
import type { DiscountMode } from '@/features/transaksi/parseDiscountLabel';
import { EDIT_PAYMENT_METHODS } from '@/features/transaksi/transactionTexts';
import { MAX_DISCOUNT_PERCENT } from './editLines';
import type { TransactionForm } from './useTransactionForm';

const DISCOUNT_MODES: readonly { value: DiscountMode; label: string }[] = [
  { value: 'none', label: 'Tidak ada' },
  { value: 'percent', label: 'Persen' },
  { value: 'amount', label: 'Nominal' },
  { value: 'code', label: 'Kode' },
];

// A select whose trigger is named "<label>: <choice>" (read from a hidden line, not the visible label).
function ChoiceSelect<T extends string>({
  label,
  value,
  choices,
  emptyText,
  onChange,
}: {
  label: string;
  value: T | '';
  choices: readonly { value: T; label: string }[];
  emptyText: string;
  onChange: (value: T) => void;
}) {
  const nameId = useId();
  const chosen = choices.find((choice) => choice.value === value)?.label ?? emptyText;
  return (
    <Select value={value || null} onChange={(key) => onChange(key as T)} placeholder={emptyText} fullWidth>
      <Label>{label}</Label>
      <span id={nameId} hidden>{`${label}: ${chosen}`}</span>
      <Select.Trigger aria-labelledby={nameId}>
        <Select.Value />
        <Select.Indicator />
      </Select.Trigger>
      <Select.Popover>
        <ListBox>
          {choices.map((choice) => (
            <ListBox.Item key={choice.value} id={choice.value} textValue={choice.label}>
              {choice.label}
            </ListBox.Item>
          ))}
        </ListBox>
      </Select.Popover>
    </Select>
  );
}

export function DetailsSection({ form }: { form: TransactionForm }) {
  const { discount, setDiscount } = form;
  const numeric = discount.mode === 'percent' || discount.mode === 'amount';
  return (
    <section className="flex flex-col gap-3" aria-labelledby="edit-details">
      <h3 id="edit-details" className="font-semibold">
        Transaction Details
      </h3>
      <ChoiceSelect<SalesPaymentMethod>
        label="Metode Pembayaran"
        value={form.paymentMethod}
        choices={EDIT_PAYMENT_METHODS}
        emptyText="Belum dipilih"
        onChange={form.setPaymentMethod}
      />
      <ChoiceSelect<DiscountMode>
        label="Diskon"
        value={discount.mode}
        choices={DISCOUNT_MODES}
        emptyText="Tidak ada"
        onChange={(mode) => setDiscount({ ...discount, mode })}
      />
      {discount.mode === 'code' ? (
        <TextField value={discount.code} onChange={(code) => setDiscount({ ...discount, code })}>
          <Label>Kode diskon</Label>
          <Input />
        </TextField>
      ) : null}
      {numeric ? (
        <NumberInputField
          key={discount.mode}
          label={discount.mode === 'percent' ? 'Persen diskon' : 'Nominal diskon'}
          kind={discount.mode === 'percent' ? 'percent' : 'rupiah'}
          value={form.discountEntry}
          minValue={0}
          maxValue={discount.mode === 'percent' ? MAX_DISCOUNT_PERCENT : undefined}
          onChange={form.setDiscountValue}
        />
      ) : null}
      <DateTimeTextField
        label="Transaction Time (Optional)"
        value={form.timeText}
        onChange={form.setTimeText}
        description="Leave empty to use the current time. The backend will automatically set it if not provided."
      />
    </section>
  );
}
