// The staff AI chat ("Lumaro AI"): one fresh chat for each signed-in user and store.
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { ChatForm } from './parts/ChatForm';
import { ChatLog } from './parts/ChatLog';
import { ChatSidebar } from './parts/ChatSidebar';
import { useStaffChat } from './useStaffChat';
import './ai-chat.css';

function StaffChatView({ userId, storeId, storeName }: { userId: string; storeId: string | null; storeName: string | null }) {
  const chat = useStaffChat(userId, storeId);
  return (
    <div className="ai-chat">
      <header>
        <p className="ai-eyebrow">ASISTEN TOKO</p>
        <h1>
          Lumaro AI <span className="ai-model">{chat.mode === 'free' ? 'Auto' : 'BYOK'}</span>
        </h1>
        <p>Tanya tentang toko, siapkan laporan, dan kelola pekerjaan harian.</p>
        <button type="button" className="ai-secondary" disabled={chat.busy} onClick={chat.startNew}>
          Percakapan baru ＋
        </button>
      </header>
      <div className="ai-workspace">
        <ChatSidebar chat={chat} />
        <section className="ai-conversation">
          <ChatLog chat={chat} storeName={storeName} />
          {chat.error && (
            <p className="ai-error" role="alert">
              {chat.error}
            </p>
          )}
          <ChatForm chat={chat} />
        </section>
      </div>
    </div>
  );
}

export default function AiChatPage() {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  const userId = user?.id ?? '';
  const storeId = currentOrganization?.id ?? null;
  // A change of user or store starts everything again and ends the old scope's requests.
  return (
    <StaffChatView key={`${userId}:${storeId ?? ''}`} userId={userId} storeId={storeId} storeName={currentOrganization?.name ?? null} />
  );
}
