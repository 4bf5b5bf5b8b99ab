// The chat tab's panel: one store chat for the signed-in user and the current store. A change of either
// discards the whole chat (messages, own key, attachments) and starts a fresh one.
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { StoreChat } from './StoreChat';

export const DEFAULT_STORE_NAME = 'toko Anda';

export function StoreChatPanel({ active }: { active: boolean }) {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  const userId = user?.id ?? '';
  const storeId = currentOrganization?.id ?? null;
  return (
    <StoreChat
      key={JSON.stringify([userId, storeId])}
      userId={userId}
      storeId={storeId}
      storeName={currentOrganization?.name || DEFAULT_STORE_NAME}
      active={active}
    />
  );
}
