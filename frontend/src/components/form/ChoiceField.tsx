// A labelled choice of the forms: one value from a short list, or none yet (its placeholder shows).
import { Label, ListBox, Select } from '@heroui/react';

export interface Choice<T extends string> {
  value: T;
  label: string;
}

export interface ChoiceFieldProps<T extends string> {
  label: string;
  // '' while nothing is chosen.
  value: T | '';
  choices: readonly Choice<T>[];
  onChange: (value: T) => void;
  placeholder?: string;
  isRequired?: boolean;
  isDisabled?: boolean;
}

export function ChoiceField<T extends string>({
  label,
  value,
  choices,
  onChange,
  placeholder,
  isRequired,
  isDisabled,
}: ChoiceFieldProps<T>) {
  return (
    <Select
      fullWidth
      value={value === '' ? null : value}
      onChange={(key) => (key === null ? undefined : onChange(String(key) as T))}
      placeholder={placeholder}
      isRequired={isRequired}
      isDisabled={isDisabled}
      // The form checks its required fields itself and says which rule failed.
      validationBehavior="aria"
    >
      <Label>{label}</Label>
      <Select.Trigger>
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
