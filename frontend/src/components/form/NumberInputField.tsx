// Number inputs of every page: rupiah, percent and counts typed and shown the Indonesian way ("5.000",
// "10,5"), read by the shared parser, so the web view's own locale never changes a typed number.
import { Button, FieldError, Input, Label, TextField } from '@heroui/react';
import { useState, type KeyboardEvent } from 'react';
import { FRACTION_DIGITS, formatIdNumber, parseIdNumber, type NumberKind } from '@/lib/format/idNumber';

export interface NumberInputFieldProps {
  // The visible label; without one, `ariaLabel` names the field.
  label?: string;
  ariaLabel?: string;
  // null while the field is empty or holds text that is not a number.
  value: number | null;
  // `readable` is false when the text is not a number: the field shows why and the value is null.
  onChange: (value: number | null, readable: boolean) => void;
  kind?: NumberKind;
  minValue?: number;
  maxValue?: number;
  isRequired?: boolean;
  isDisabled?: boolean;
  // "−" and "+" buttons beside the field (counts).
  stepper?: boolean;
  className?: string;
}

export function numberFieldText(value: number | null, kind: NumberKind): string {
  if (value === null || !Number.isFinite(value)) return '';
  const text = formatIdNumber(value, FRACTION_DIGITS[kind]);
  return kind === 'rupiah' ? `Rp ${text}` : text;
}

function clamp(value: number, minValue: number | undefined, maxValue: number | undefined): number {
  let bounded = value;
  if (minValue !== undefined) bounded = Math.max(minValue, bounded);
  if (maxValue !== undefined) bounded = Math.min(maxValue, bounded);
  return bounded;
}

interface Shown {
  // The value the parent last gave, the text in the field and the value the field last reported.
  prop: number | null;
  text: string;
  reported: number | null | undefined;
}

export function NumberInputField({
  label,
  ariaLabel,
  value,
  onChange,
  kind = 'count',
  minValue,
  maxValue,
  isRequired,
  isDisabled,
  stepper = false,
  className,
}: NumberInputFieldProps) {
  const [shown, setShown] = useState<Shown>(() => ({ prop: value, text: numberFieldText(value, kind), reported: undefined }));
  let current = shown;
  if (!Object.is(shown.prop, value)) {
    // A value from elsewhere replaces the text; the echo of what was typed leaves the typing alone.
    current = { ...shown, prop: value, text: Object.is(value, shown.reported) ? shown.text : numberFieldText(value, kind) };
    setShown(current);
  }
  const parsed = parseIdNumber(current.text, FRACTION_DIGITS[kind]);
  const error = parsed.ok ? null : parsed.error;

  const report = (text: string, next: number | null, readable: boolean) => {
    setShown((state) => ({ ...state, text, reported: next }));
    onChange(next, readable);
  };

  const type = (text: string) => {
    const read = parseIdNumber(text, FRACTION_DIGITS[kind]);
    if (!read.ok) report(text, null, false);
    else report(text, read.value === null ? null : clamp(read.value, minValue, maxValue), true);
  };

  // Leaving the field (or Enter) writes the number in its own form, within the bounds. A number the
  // form did not take (it refused it) gives way to what the form holds.
  const commit = () => {
    if (!parsed.ok || parsed.value === null) return;
    const next = clamp(parsed.value, minValue, maxValue);
    const last = current.reported === undefined ? current.prop : current.reported;
    const refused = current.reported !== undefined && !Object.is(current.prop, current.reported) && Object.is(next, current.reported);
    if (refused) {
      setShown((state) => ({ ...state, text: numberFieldText(current.prop, kind), reported: current.prop }));
      return;
    }
    setShown((state) => ({ ...state, text: numberFieldText(next, kind), reported: next }));
    if (!Object.is(next, last)) onChange(next, true);
  };

  const step = (by: number) => {
    const base = parsed.ok && parsed.value !== null ? parsed.value : (minValue ?? 0);
    const next = clamp(Math.round(base) + by, minValue, maxValue);
    report(numberFieldText(next, kind), next, true);
  };

  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') commit();
  };

  const name = label ?? ariaLabel ?? '';
  return (
    <TextField
      fullWidth={!className}
      className={className}
      value={current.text}
      onChange={type}
      onBlur={commit}
      aria-label={label ? undefined : ariaLabel}
      isRequired={isRequired}
      // The form checks its required fields itself and says which rule failed.
      validationBehavior="aria"
      isInvalid={error !== null}
      isDisabled={isDisabled}
    >
      {label ? <Label>{label}</Label> : null}
      <div className="flex items-center gap-1">
        {stepper ? (
          <Button isIconOnly size="sm" variant="secondary" aria-label={`Kurangi ${name}`} isDisabled={isDisabled} onPress={() => step(-1)}>
            −
          </Button>
        ) : null}
        <Input inputMode={FRACTION_DIGITS[kind] > 0 ? 'decimal' : 'numeric'} onKeyDown={keyDown} className="min-w-0 flex-1" />
        {stepper ? (
          <Button isIconOnly size="sm" variant="secondary" aria-label={`Tambah ${name}`} isDisabled={isDisabled} onPress={() => step(1)}>
            +
          </Button>
        ) : null}
      </div>
      {error ? <FieldError>{error}</FieldError> : null}
    </TextField>
  );
}
