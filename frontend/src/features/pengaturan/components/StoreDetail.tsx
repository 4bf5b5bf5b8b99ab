// The detail column of the "Toko" tab: the selected store's header and its members.
import { LuArrowLeft, LuChevronRight } from 'react-icons/lu';
import type { OrganizationRecord } from '@/lib/api/organizations';
import { readStoreDescription } from '@/features/printing';
import type { MembersState } from '../useMembers';
import { MemberList } from './MemberList';
import { StoreLogoBox } from './StoreLogoBox';

export interface StoreDetailProps {
  store: OrganizationRecord | null;
  wide: boolean;
  members: MembersState;
  onBack: () => void;
}

export function StoreDetail({ store, wide, members, onBack }: StoreDetailProps) {
  const description = store ? readStoreDescription(store.metadata) : '';
  return (
    <div className="flex min-w-0 flex-col gap-4">
      {!wide && (
        <nav aria-label="Navigasi toko" className="flex items-center gap-1 text-sm">
          <button type="button" className="flex items-center gap-1 font-medium text-[var(--accent)]" onClick={onBack}>
            <LuArrowLeft aria-hidden="true" /> Toko
          </button>
          <LuChevronRight aria-hidden="true" className="text-muted" />
          <span className="truncate">{store?.name ?? 'Toko'}</span>
        </nav>
      )}
      <header className="flex flex-col gap-4 sm:flex-row sm:items-start">
        <StoreLogoBox logo={store?.logo} className="size-36 sm:size-40 md:size-44" />
        <div className="flex min-w-0 flex-col gap-1">
          <h2 className="text-xl font-bold break-words">{store?.name ?? 'Toko'}</h2>
          {store && <p className="font-mono text-sm text-muted">{store.slug}</p>}
          {description && <p className="line-clamp-6 text-sm whitespace-pre-line md:line-clamp-none">{description}</p>}
        </div>
      </header>
      <MemberList state={members} />
    </div>
  );
}
