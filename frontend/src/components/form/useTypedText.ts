// The text of a typed date or time field over its caller's value: the text stays as typed while it is
// half done (the caller sees an empty value, and may keep its own), and follows the caller's value only
// when that value comes from elsewhere (a reset, a calendar pick).
import { useState } from 'react';
import type { TextReading } from '@/lib/format/dayMonthYear';

const valueOf = (reading: TextReading) => (reading.kind === 'value' ? reading.value : '');

export interface TypedText {
  text: string;
  // The value the text reads as, or '' while it is empty, half typed or wrong.
  value: string;
  // Wrong text, shown as such once the cashier has left the field.
  invalid: boolean;
  type: (text: string) => void;
  // Leaving the field writes a readable text in its usual form ("1/2/2026" → "01/02/2026").
  commit: () => void;
  // A value chosen outside the text (the calendar).
  pick: (value: string) => void;
}

export function useTypedText(
  value: string,
  read: (text: string) => TextReading,
  format: (value: string) => string,
  onChange: (value: string) => void,
): TypedText {
  const [draft, setDraft] = useState(() => ({ text: format(value), seen: value, left: false }));
  let shown = draft;
  if (value !== draft.seen) {
    // The caller took what the text reads as: keep the text as typed. Anything else came from elsewhere.
    shown = value === valueOf(read(draft.text)) ? { ...draft, seen: value } : { text: format(value), seen: value, left: false };
    setDraft(shown);
  }
  const reading = read(shown.text);
  const current = valueOf(reading);
  return {
    text: shown.text,
    value: current,
    invalid: shown.left && reading.kind === 'invalid',
    type: (text) => {
      setDraft({ text, seen: value, left: false });
      const next = valueOf(read(text));
      if (next !== current) onChange(next);
    },
    commit: () => setDraft({ text: reading.kind === 'value' ? format(reading.value) : shown.text, seen: value, left: true }),
    pick: (picked) => {
      setDraft({ text: format(picked), seen: value, left: false });
      if (picked !== current) onChange(picked);
    },
  };
}
