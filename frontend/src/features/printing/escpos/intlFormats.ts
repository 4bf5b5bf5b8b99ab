// Locale formatters of the printed layouts. Building an Intl formatter costs far
// more than using one, so each is made once and kept.

const LOCALE = 'id-ID';

const DATE_TIME_OPTIONS: Intl.DateTimeFormatOptions = {
  day: '2-digit',
  month: 'short',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
};

let moneyFormat: Intl.NumberFormat | undefined;
let numberFormat: Intl.NumberFormat | undefined;
let localDateTimeFormat: Intl.DateTimeFormat | undefined;
let utcDayFormat: Intl.DateTimeFormat | undefined;
const zonedDateTimeFormats = new Map<string, Intl.DateTimeFormat>();

export function rupiahFormat(): Intl.NumberFormat {
  return (moneyFormat ??= new Intl.NumberFormat(LOCALE, {
    style: 'currency',
    currency: 'IDR',
    maximumFractionDigits: 0,
  }));
}

export function groupedNumberFormat(): Intl.NumberFormat {
  return (numberFormat ??= new Intl.NumberFormat(LOCALE));
}

/** Date and time in the device's own time zone. */
export function deviceDateTimeFormat(): Intl.DateTimeFormat {
  return (localDateTimeFormat ??= new Intl.DateTimeFormat(LOCALE, DATE_TIME_OPTIONS));
}

/** Date and time in a named time zone; throws RangeError for a zone the platform does not know. */
export function zonedDateTimeFormat(timeZone: string): Intl.DateTimeFormat {
  let format = zonedDateTimeFormats.get(timeZone);
  if (!format) {
    format = new Intl.DateTimeFormat(LOCALE, { ...DATE_TIME_OPTIONS, timeZone });
    zonedDateTimeFormats.set(timeZone, format);
  }
  return format;
}

export function utcCalendarDayFormat(): Intl.DateTimeFormat {
  return (utcDayFormat ??= new Intl.DateTimeFormat(LOCALE, {
    day: '2-digit',
    month: 'short',
    year: 'numeric',
    timeZone: 'UTC',
  }));
}
