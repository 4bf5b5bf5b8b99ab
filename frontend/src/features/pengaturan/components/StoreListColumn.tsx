// The store list of the "Toko" tab: one card per store, with its edit and delete buttons.
import { Button } from '@heroui/react';
import { LuPencil, LuPlus, LuTrash2 } from 'react-icons/lu';
import type { OrganizationRecord } from '@/lib/api/organizations';
import { readStoreDescription } from '@/features/printing';
import { StoreLogoBox } from './StoreLogoBox';

export interface StoreListColumnProps {
  stores: OrganizationRecord[];
  loading: boolean;
  selectedId: string | null;
  onSelect: (id: string) => void;
  onAdd: () => void;
  onEdit: (store: OrganizationRecord) => void;
  onDelete: (id: string) => void;
}

function StoreCard({ store, selected, ...actions }: { store: OrganizationRecord; selected: boolean } & Omit<StoreListColumnProps, 'stores' | 'loading' | 'selectedId' | 'onAdd'>) {
  const description = readStoreDescription(store.metadata);
  return (
    <li
      className={`flex cursor-pointer flex-col gap-1 rounded-xl border p-3 ${
        selected ? 'border-[var(--accent)] bg-[color-mix(in_oklab,var(--accent)_10%,transparent)]' : 'border-separator'
      }`}
      onClick={() => actions.onSelect(store.id)}
      aria-current={selected ? 'true' : undefined}
    >
      <div className="flex items-center gap-3">
        <StoreLogoBox logo={store.logo} className="size-12" />
        <button type="button" className="flex min-w-0 flex-1 flex-col text-left" onClick={() => actions.onSelect(store.id)}>
          <span className="truncate font-semibold">{store.name}</span>
          <span className="truncate text-xs text-muted">{store.slug}</span>
        </button>
        <div className="flex shrink-0 gap-1" onClick={(event) => event.stopPropagation()}>
          <Button isIconOnly size="sm" variant="ghost" aria-label={`Edit ${store.name}`} onPress={() => actions.onEdit(store)}>
            <LuPencil aria-hidden="true" />
          </Button>
          <Button
            isIconOnly
            size="sm"
            variant="ghost"
            className="text-danger"
            aria-label={`Hapus ${store.name}`}
            onPress={() => actions.onDelete(store.id)}
          >
            <LuTrash2 aria-hidden="true" />
          </Button>
        </div>
      </div>
      {description.trim() !== '' && <p className="truncate text-sm text-muted">{description}</p>}
    </li>
  );
}

export function StoreListColumn({ stores, loading, selectedId, onAdd, ...actions }: StoreListColumnProps) {
  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-2">
        <h2 className="text-lg font-bold">Toko</h2>
        <Button size="sm" onPress={onAdd}>
          <LuPlus aria-hidden="true" /> Tambah Toko
        </Button>
      </div>
      {loading && stores.length === 0 ? (
        <p className="text-sm text-muted">Memuat...</p>
      ) : stores.length === 0 ? (
        <p className="text-sm text-muted">Tidak ada toko</p>
      ) : (
        <ul className="flex flex-col gap-2" aria-label="Daftar toko">
          {stores.map((store) => (
            <StoreCard key={store.id} store={store} selected={store.id === selectedId} {...actions} />
          ))}
        </ul>
      )}
    </div>
  );
}
