// Date and date-and-time fields shown the Indonesian way (17/12/2026, 13.33) whatever the web view's
// locale, where a native date input would follow the system's (12/17/2026, 01:33 PM). The value stays
// the text of the native inputs ("2026-12-17", "2026-12-17T13:33"), empty while the field is incomplete.
import { DateField, I18nProvider, Label } from '@heroui/react';
import { parseDate, parseDateTime, type CalendarDate, type CalendarDateTime } from '@internationalized/date';
import { useState } from 'react';

export const FIELD_LOCALE = 'id-ID';

interface LocalFieldProps {
  label: string;
  value: string;
  onChange: (text: string) => void;
  isRequired?: boolean;
  description?: string;
}

// A text that is no date leaves the field empty rather than failing the page.
function parsed<T>(text: string, parse: (text: string) => T): T | null {
  if (!text) return null;
  try {
    return parse(text);
  } catch {
    return null;
  }
}

// The field's own value: a retyped segment leaves the field incomplete (null) for a moment, which the
// caller may decline to take (a sale always has a time); the field keeps it all the same, and takes the
// caller's text again only when that text changes.
function useDraft<T extends { toString(): string }>(value: string, parse: (text: string) => T, toText: (date: T) => string, onChange: (text: string) => void) {
  const [draft, setDraft] = useState<{ text: string; date: T | null }>(() => ({ text: value, date: parsed(value, parse) }));
  let shown = draft;
  if (value !== draft.text) {
    shown = { text: value, date: parsed(value, parse) };
    setDraft(shown);
  }
  const change = (date: T | null) => {
    const text = date ? toText(date) : '';
    setDraft({ text: date ? text : value, date });
    onChange(text);
  };
  return [shown.date, change] as const;
}

function Segments() {
  return (
    <DateField.Group fullWidth>
      <DateField.Input>{(segment) => <DateField.Segment segment={segment} />}</DateField.Input>
    </DateField.Group>
  );
}

export function LocalDateField({ label, value, onChange, isRequired, description }: LocalFieldProps) {
  const [date, change] = useDraft(value, parseDate, (day) => day.toString(), onChange);
  return (
    <I18nProvider locale={FIELD_LOCALE}>
      <DateField<CalendarDate>
        fullWidth
        isRequired={isRequired}
        validationBehavior="aria"
        shouldForceLeadingZeros
        value={date}
        onChange={change}
      >
        <Label>{label}</Label>
        <Segments />
        {description ? <p className="text-xs text-muted">{description}</p> : null}
      </DateField>
    </I18nProvider>
  );
}

export function LocalDateTimeField({ label, value, onChange, isRequired, description }: LocalFieldProps) {
  // The native input's form: minutes, no seconds.
  const [dateTime, change] = useDraft(value, parseDateTime, (time) => time.toString().slice(0, 16), onChange);
  return (
    <I18nProvider locale={FIELD_LOCALE}>
      <DateField<CalendarDateTime>
        fullWidth
        isRequired={isRequired}
        validationBehavior="aria"
        shouldForceLeadingZeros
        granularity="minute"
        hourCycle={24}
        value={dateTime}
        onChange={change}
      >
        <Label>{label}</Label>
        <Segments />
        {description ? <p className="text-xs text-muted">{description}</p> : null}
      </DateField>
    </I18nProvider>
  );
}
