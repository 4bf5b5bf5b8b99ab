// "Toko": the user's stores beside the selected store's detail from 768 px wide, one of them when narrower.
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { NO_SELECTION } from '../settingsTexts';
import { useMembers } from '../useMembers';
import { useStoreDialogs } from '../useStoreDialogs';
import { useStores } from '../useStores';
import { MemberDialog } from './MemberDialog';
import { StoreDetail } from './StoreDetail';
import { StoreDialog } from './StoreDialog';
import { StoreListColumn } from './StoreListColumn';

export function StoresTab() {
  const wide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const stores = useStores({ wide });
  const members = useMembers(stores.selectedId);
  const dialogs = useStoreDialogs(stores.storesChanged);
  const showList = wide || stores.selectedId === null;
  const showDetail = wide || stores.selectedId !== null;
  return (
    <div className="flex flex-col gap-4 md:flex-row">
      {showList && (
        <div className="md:w-1/3 md:shrink-0 md:border-r md:border-separator md:pr-4">
          <StoreListColumn
            stores={stores.stores}
            loading={stores.loading}
            selectedId={stores.selectedId}
            onSelect={stores.select}
            onAdd={dialogs.create.open}
            onEdit={dialogs.edit.open}
            onDelete={(id) => void stores.remove(id)}
          />
        </div>
      )}
      {showDetail && (
        <div className="min-w-0 flex-1">
          {stores.selectedId === null ? (
            <p className="text-sm text-muted">{NO_SELECTION}</p>
          ) : (
            <StoreDetail store={stores.selected} wide={wide} members={members} onBack={() => stores.select(null)} />
          )}
        </div>
      )}
      <StoreDialog kind="create" state={dialogs.create} />
      <StoreDialog kind="edit" state={dialogs.edit} />
      <MemberDialog dialog={members.dialog} />
    </div>
  );
}
