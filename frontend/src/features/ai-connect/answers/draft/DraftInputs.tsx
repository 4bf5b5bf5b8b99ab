// The inputs of a draft card: text, amount and count, calendar date and a choice among fixed values.
import { Input, Label, TextArea, TextField } from '@heroui/react';
import { ChoiceField } from '@/components/form/ChoiceField';
import { DateTextField } from '@/components/form/DateTextField';
import { NumberInputField } from '@/components/form/NumberInputField';
import { TEXT_INPUT_LIMIT } from './draftTexts';

interface FieldBase {
  label: string;
  isDisabled: boolean;
  isRequired?: boolean;
}

// The typed text stays as it is (spaces included) until the field is left; only its length is held back.
export function DraftTextField({
  label,
  value,
  limit,
  multiline = false,
  isDisabled,
  isRequired = true,
  onChange,
  onBlur,
}: FieldBase & { value: string; limit: number; multiline?: boolean; onChange: (text: string) => void; onBlur: () => void }) {
  const max = Math.min(limit, TEXT_INPUT_LIMIT);
  return (
    <TextField
      fullWidth
      value={value}
      onChange={(text) => onChange(text.slice(0, max))}
      onBlur={onBlur}
      maxLength={max}
      isRequired={isRequired}
      isDisabled={isDisabled}
      validationBehavior="aria"
    >
      <Label>{label}</Label>
      {multiline ? <TextArea rows={2} /> : <Input />}
    </TextField>
  );
}

export function DraftNumberField({
  label,
  value,
  kind,
  minValue = 0,
  maxValue,
  isDisabled,
  onChange,
}: FieldBase & {
  value: number | null;
  kind: 'rupiah' | 'count';
  minValue?: number;
  maxValue: number;
  onChange: (value: number | null) => void;
}) {
  return (
    <NumberInputField
      label={label}
      kind={kind}
      value={value}
      minValue={minValue}
      maxValue={maxValue}
      isRequired
      isDisabled={isDisabled}
      // An emptied field, or text that is not a number, leaves the value empty.
      onChange={(next, readable) => onChange(readable ? next : null)}
    />
  );
}

export function DraftDateField({ label, value, isDisabled, onChange }: FieldBase & { value: string; onChange: (date: string) => void }) {
  return (
    <DateTextField label={label} value={value} onChange={onChange} isRequired isDisabled={isDisabled} />
  );
}

// A required choice among the allowed values, shown as they are.
export function DraftChoiceField<T extends string>({
  label,
  value,
  allowed,
  isDisabled,
  onChange,
}: FieldBase & { value: T | ''; allowed: readonly T[]; onChange: (value: T) => void }) {
  return (
    <ChoiceField
      label={label}
      value={value}
      choices={allowed.map((choice) => ({ value: choice, label: choice }))}
      placeholder={`Pilih ${label.toLowerCase()}`}
      isRequired
      isDisabled={isDisabled}
      onChange={onChange}
    />
  );
}
