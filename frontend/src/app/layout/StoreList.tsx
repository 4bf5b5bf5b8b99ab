import { Skeleton } from '@heroui/react';
import clsx from 'clsx';
import type { Organization } from '@/lib/organization/OrganizationProvider';
import { StoreLogo } from './StoreLogo';

interface StoreListProps {
  current: Organization | null;
  stores: Organization[];
  loading: boolean;
  onSelect: (store: Organization) => void;
}

export function StoreList({ current, stores, loading, onSelect }: StoreListProps) {
  if (loading) {
    return (
      <div className="flex items-center gap-3 p-2" aria-hidden="true">
        <Skeleton className="h-8 w-8 rounded-[10px]" />
        <div className="flex flex-1 flex-col gap-1.5">
          <Skeleton className="h-3 w-3/4 rounded-full" />
          <Skeleton className="h-2 w-1/2 rounded-full" />
        </div>
      </div>
    );
  }
  return (
    <ul className="flex flex-col gap-1">
      {stores.map((store) => {
        const isCurrent = store.id === current?.id;
        return (
          <li key={store.id}>
            <button
              type="button"
              aria-current={isCurrent ? 'true' : undefined}
              onClick={() => onSelect(store)}
              className={clsx(
                'flex w-full items-center gap-3 rounded-[14px] p-2 text-left transition-colors',
                isCurrent ? 'bg-primary-50 text-foreground ring-1 ring-accent/40' : 'hover:bg-default',
              )}
            >
              <StoreLogo logo={store.logo} />
              <span className="flex min-w-0 flex-col">
                <span className="truncate text-sm font-semibold">{store.name}</span>
                <span className="truncate text-[10px] text-muted">{store.slug}</span>
              </span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}
