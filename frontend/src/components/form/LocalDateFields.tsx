// Date and date-and-time fields shown the Indonesian way (17/12/2026, 13.33) whatever the web view's
// locale, where a native date input would follow the system's (12/17/2026, 01:33 PM). The value stays
// the text of the native inputs ("2026-12-17", "2026-12-17T13:33"), empty while the field is incomplete.
import { DateField, I18nProvider, Label } from '@heroui/react';
import { parseDate, parseDateTime, type CalendarDate, type CalendarDateTime } from '@internationalized/date';
import { useMemo } from 'react';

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

function Segments() {
  return (
    <DateField.Group fullWidth>
      <DateField.Input>{(segment) => <DateField.Segment segment={segment} />}</DateField.Input>
    </DateField.Group>
  );
}

export function LocalDateField({ label, value, onChange, isRequired, description }: LocalFieldProps) {
  // One value object per text: a new one on every render would read as a new value from outside.
  const date = useMemo(() => parsed(value, parseDate), [value]);
  return (
    <I18nProvider locale={FIELD_LOCALE}>
      <DateField<CalendarDate>
        fullWidth
        isRequired={isRequired}
        validationBehavior="aria"
        shouldForceLeadingZeros
        value={date}
        onChange={(date) => onChange(date ? date.toString() : '')}
      >
        <Label>{label}</Label>
        <Segments />
        {description ? <p className="text-xs text-muted">{description}</p> : null}
      </DateField>
    </I18nProvider>
  );
}

export function LocalDateTimeField({ label, value, onChange, isRequired, description }: LocalFieldProps) {
  const dateTime = useMemo(() => parsed(value, parseDateTime), [value]);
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
        // The native input's form: minutes, no seconds.
        onChange={(date) => onChange(date ? date.toString().slice(0, 16) : '')}
      >
        <Label>{label}</Label>
        <Segments />
        {description ? <p className="text-xs text-muted">{description}</p> : null}
      </DateField>
    </I18nProvider>
  );
}
