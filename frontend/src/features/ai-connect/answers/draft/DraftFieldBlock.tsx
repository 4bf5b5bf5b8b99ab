// A draft card's fields drawn from a table of rows, one row a field bound to one key of the draft's values.
import { DraftChoiceField, DraftDateField, DraftNumberField, DraftTextField } from './DraftInputs';

// The row a key may have follows from its value: a number an amount or a count, a string text, a date or a choice.
type RowFor<V, K extends keyof V> = V[K] extends number | null
  ? { input: 'rupiah' | 'count'; key: K; label: string; maxValue: number }
  : V[K] extends string
    ? | { input: 'text'; key: K; label: string; limit: number; multiline?: boolean; isRequired?: boolean }
      | { input: 'date'; key: K; label: string }
      | { input: 'choice'; key: K; label: string; allowed: readonly Exclude<V[K], ''>[] }
    : never;

export type DraftFieldRow<V> = { [K in keyof V]-?: RowFor<V, K> }[keyof V];

interface BlockProps<V> {
  values: V;
  isDisabled: boolean;
  change: (values: V) => void;
  // Leaving a text field settles the draft (its text is trimmed only then).
  settle: () => void;
}

// Each row's type ties its key to the value kind it reads, so the reads and writes below only restate the row.
function DraftFieldBlock<V>({ row, values, isDisabled, change, settle }: BlockProps<V> & { row: DraftFieldRow<V> }) {
  const value = values[row.key as keyof V];
  const set = (next: unknown) => change({ ...values, [row.key]: next });
  switch (row.input) {
    case 'text':
      return (
        <DraftTextField
          label={row.label}
          value={value as string}
          limit={row.limit}
          multiline={row.multiline}
          isRequired={row.isRequired}
          isDisabled={isDisabled}
          onChange={set}
          onBlur={settle}
        />
      );
    case 'rupiah':
    case 'count':
      return (
        <DraftNumberField
          label={row.label}
          kind={row.input}
          value={value as number | null}
          maxValue={row.maxValue}
          isDisabled={isDisabled}
          onChange={set}
        />
      );
    case 'date':
      return <DraftDateField label={row.label} value={value as string} isDisabled={isDisabled} onChange={set} />;
    case 'choice':
      return <DraftChoiceField label={row.label} value={value as string} allowed={row.allowed} isDisabled={isDisabled} onChange={set} />;
  }
}

export function DraftFieldBlocks<V>({ rows, ...props }: BlockProps<V> & { rows: readonly DraftFieldRow<V>[] }) {
  return (
    <>
      {rows.map((row) => (
        <DraftFieldBlock key={String(row.key)} row={row} {...props} />
      ))}
    </>
  );
}
