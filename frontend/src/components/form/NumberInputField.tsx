// Number inputs of the forms, written and read the Indonesian way: whole rupiah ("Rp 15.000") or whole counts.
import { I18nProvider, Label, NumberField } from '@heroui/react';

export const RUPIAH_FORMAT: Intl.NumberFormatOptions = {
  style: 'currency',
  currency: 'IDR',
  minimumFractionDigits: 0,
  maximumFractionDigits: 0,
};
export const WHOLE_NUMBER_FORMAT: Intl.NumberFormatOptions = { maximumFractionDigits: 0 };
export const FORM_LOCALE = 'id-ID';

export interface NumberInputFieldProps {
  label: string;
  // null while the field is empty.
  value: number | null;
  onChange: (value: number | null) => void;
  minValue?: number;
  maxValue?: number;
  isRequired?: boolean;
  isDisabled?: boolean;
  rupiah?: boolean;
}

export function NumberInputField({
  label,
  value,
  onChange,
  minValue,
  maxValue,
  isRequired,
  isDisabled,
  rupiah = false,
}: NumberInputFieldProps) {
  return (
    <I18nProvider locale={FORM_LOCALE}>
      <NumberField
        fullWidth
        value={value ?? Number.NaN}
        onChange={(next) => onChange(Number.isFinite(next) ? next : null)}
        minValue={minValue}
        maxValue={maxValue}
        step={1}
        isRequired={isRequired}
        // The form checks its required fields itself and says which rule failed.
        validationBehavior="aria"
        isDisabled={isDisabled}
        formatOptions={rupiah ? RUPIAH_FORMAT : WHOLE_NUMBER_FORMAT}
      >
        <Label>{label}</Label>
        <NumberField.Group>
          <NumberField.Input />
        </NumberField.Group>
      </NumberField>
    </I18nProvider>
  );
}
