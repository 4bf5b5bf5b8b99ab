// A clock time typed on the 24-hour clock the Indonesian way ("13.30"); the caller keeps "13:30", and ''
// while the field is empty or half typed.
import { FieldError, Input, Label, TextField } from '@heroui/react';
import { formatTimeText, readTimeText, TIME_TEXT_INVALID, TIME_TEXT_PLACEHOLDER } from '@/lib/format/dayMonthYear';
import { useTypedText } from './useTypedText';

export interface TimeTextFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  isDisabled?: boolean;
  className?: string;
}

export function TimeTextField({ label, value, onChange, isDisabled, className }: TimeTextFieldProps) {
  const field = useTypedText(value, readTimeText, formatTimeText, onChange);
  return (
    <TextField
      className={className}
      value={field.text}
      onChange={field.type}
      onBlur={field.commit}
      isDisabled={isDisabled}
      validationBehavior="aria"
      isInvalid={field.invalid}
    >
      <Label>{label}</Label>
      <Input inputMode="numeric" autoComplete="off" placeholder={TIME_TEXT_PLACEHOLDER} />
      {field.invalid ? <FieldError>{TIME_TEXT_INVALID}</FieldError> : null}
    </TextField>
  );
}
