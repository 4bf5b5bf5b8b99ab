// Above a list: the search field and the add button (its label only in the wide layout).
import { Button, SearchField } from '@heroui/react';
import { LuPlus } from 'react-icons/lu';

export interface ListToolbarProps {
  search: string;
  setSearch: (text: string) => void;
  // What the rows are, as in "Cari produk" and "Cari produk...".
  noun: string;
  maxLength: number;
  addLabel: string;
  onAdd: () => void;
  isWide: boolean;
}

export function ListToolbar({ search, setSearch, noun, maxLength, addLabel, onAdd, isWide }: ListToolbarProps) {
  return (
    <div className="flex items-center gap-2">
      <SearchField
        value={search}
        onChange={(text) => setSearch(text.slice(0, maxLength))}
        aria-label={`Cari ${noun}`}
        className="flex-1"
        fullWidth
      >
        <SearchField.Group>
          <SearchField.SearchIcon />
          <SearchField.Input placeholder={`Cari ${noun}...`} maxLength={maxLength} />
          <SearchField.ClearButton />
        </SearchField.Group>
      </SearchField>
      <Button aria-label={addLabel} onPress={onAdd} isIconOnly={!isWide}>
        <LuPlus aria-hidden="true" />
        {isWide ? addLabel : null}
      </Button>
    </div>
  );
}
