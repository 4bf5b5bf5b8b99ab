import { useCallback, useState } from 'react';
import { LuChevronDown } from 'react-icons/lu';
import { MobileOverlay } from '@/components/MobileOverlay';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { StoreList } from './StoreList';
import { StoreLogo } from './StoreLogo';
import { useStoreSelection } from './useStoreSelection';
import { OverlayHeader } from '@/components/OverlayHeader';

export const PICK_STORE_TITLE = 'Pilih toko';

// Compact form of the narrow header.
export function StoreSwitcher() {
  const { currentOrganization, organizations, loading } = useOrganization();
  const [open, setOpen] = useState(false);
  const close = useCallback(() => setOpen(false), []);
  const select = useStoreSelection(close);
  const label = currentOrganization?.name ?? (loading ? '' : 'Toko');
  return (
    <>
      <button
        type="button"
        onClick={() => setOpen(true)}
        aria-haspopup="dialog"
        className="flex max-w-[min(38vw,10rem)] items-center gap-1.5 rounded-[14px] bg-surface py-1 pr-2 pl-1 shadow-raised sm:max-w-[180px]"
      >
        <StoreLogo logo={currentOrganization?.logo} size={26} />
        <span className="truncate text-sm font-semibold">{label}</span>
        <LuChevronDown aria-hidden="true" className="shrink-0 text-muted" />
      </button>
      {open && (
        <MobileOverlay label={PICK_STORE_TITLE}>
          <OverlayHeader title={PICK_STORE_TITLE} onClose={close} />
          <div className="min-h-0 flex-1 overflow-y-auto overscroll-contain px-4 pb-4">
            <StoreList current={currentOrganization} stores={organizations} loading={loading} onSelect={select} />
          </div>
        </MobileOverlay>
      )}
    </>
  );
}
