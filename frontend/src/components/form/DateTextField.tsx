// A calendar date typed the Indonesian way ("17/12/2026") whatever the web view's locale, or picked from
// the calendar beside it; the caller keeps "2026-12-17", and '' while the field is empty or half typed.
import { Description, FieldError, Input, Label, TextField } from '@heroui/react';
import { DATE_TEXT_INVALID, DATE_TEXT_PLACEHOLDER, formatDateText, readDateText } from '@/lib/format/dayMonthYear';
import { CalendarButton } from './CalendarButton';
import { useTypedText } from './useTypedText';

export interface DateTextFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  isRequired?: boolean;
  isDisabled?: boolean;
  description?: string;
  className?: string;
  // Inside a group that names it and holds one calendar for its fields (a range): no label shown and no
  // calendar of its own.
  inGroup?: boolean;
}

export function DateTextField({ label, value, onChange, isRequired, isDisabled, description, className, inGroup = false }: DateTextFieldProps) {
  const field = useTypedText(value, readDateText, formatDateText, onChange);
  return (
    <TextField
      fullWidth={!className}
      className={className}
      value={field.text}
      onChange={field.type}
      onBlur={field.commit}
      isRequired={isRequired}
      isDisabled={isDisabled}
      // The forms check their required fields themselves and say which rule failed.
      validationBehavior="aria"
      isInvalid={field.invalid}
    >
      <Label className={inGroup ? 'sr-only' : undefined}>{label}</Label>
      <div className="flex items-center gap-1">
        <Input inputMode="numeric" autoComplete="off" placeholder={DATE_TEXT_PLACEHOLDER} className="min-w-0 flex-1" />
        {inGroup ? null : <CalendarButton label={label} value={field.value || value} onPick={field.pick} isDisabled={isDisabled} />}
      </div>
      {description ? <Description>{description}</Description> : null}
      {field.invalid ? <FieldError>{DATE_TEXT_INVALID}</FieldError> : null}
    </TextField>
  );
}
