// A local date and time to the minute ("2026-12-17T13:33" for the caller) typed as a date and a 24-hour
// time the Indonesian way ("17/12/2026", "13.33"); '' while either part is empty or half typed.
import { useId } from 'react';
import { DateTextField } from './DateTextField';
import { TimeTextField } from './TimeTextField';
import { useHeldParts } from './useHeldParts';

export interface DateTimeTextFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  description?: string;
}

interface Parts {
  date: string;
  time: string;
}

const split = (value: string): Parts => ({ date: value.slice(0, 10), time: value.slice(11, 16) });
const joined = ({ date, time }: Parts) => (date && time ? `${date}T${time}` : '');

export function DateTimeTextField({ label, value, onChange, description }: DateTimeTextFieldProps) {
  const labelId = useId();
  const [parts, change] = useHeldParts(value, split, joined, onChange);
  return (
    <div role="group" aria-labelledby={labelId} className="flex flex-col gap-1">
      <span id={labelId} className="text-sm font-medium">
        {label}
      </span>
      <div className="flex items-start gap-2">
        <DateTextField label="Tanggal" value={parts.date} onChange={(date) => change({ date })} className="min-w-0 flex-1" />
        <TimeTextField label="Jam" value={parts.time} onChange={(time) => change({ time })} className="w-24" />
      </div>
      {description ? <p className="text-xs text-muted">{description}</p> : null}
    </div>
  );
}
