// The staff chat's side column: the AI mode, the free quota, the own-key box and the conversation history.
import { formatDateTime } from '@/lib/format/dateTime';
import type { StaffChat } from '../useStaffChat';
import { MIN_KEY_LENGTH, type AiMode } from '../staffChatModel';

const count = new Intl.NumberFormat('id-ID');
export const DEFAULT_ALLOWANCE = 300_000;

function QuotaBox({ chat }: { chat: StaffChat }) {
  const quota = chat.status?.quota;
  const percentage = typeof quota?.percentage === 'number' ? quota.percentage : 100;
  const remaining = typeof quota?.remaining === 'number' ? count.format(quota.remaining) : '—';
  const allowance = count.format(typeof quota?.allowance === 'number' ? quota.allowance : DEFAULT_ALLOWANCE);
  const reserved =
    typeof quota?.reserved === 'number' && quota.reserved > 0 ? ` ${count.format(quota.reserved)} token sedang diproses.` : '';
  return (
    <div className="ai-quota">
      <div>
        <span>Kuota gratis</span> <strong>{percentage}%</strong>
      </div>
      <div className="ai-quota-bar" aria-hidden="true">
        <span style={{ width: `${Math.max(0, Math.min(100, percentage))}%` }} />
      </div>
      <p>{`${remaining} / ${allowance} token`}</p>
      <p className="ai-note">{`Reset setiap tanggal 1, waktu Jakarta. Input, konteks percakapan, dan jawaban memakai token.${reserved}`}</p>
    </div>
  );
}

function KeyBox({ chat }: { chat: StaffChat }) {
  const stored = chat.status?.byok_configured === true;
  return (
    <form
      className="ai-key"
      onSubmit={(event) => {
        event.preventDefault();
        void chat.saveKey(false);
      }}
    >
      <strong>Key pribadi</strong>
      <p className="ai-note">Gunakan key OpenRouter Anda. Pemakaian ditagih ke akun pribadi dan tidak mengurangi kuota gratis.</p>
      <label>
        API key pribadi
        <input
          type="password"
          autoComplete="new-password"
          value={chat.keyInput}
          placeholder={stored ? 'Key sudah tersimpan' : 'Masukkan API key'}
          onChange={(event) => chat.setKeyInput(event.target.value)}
        />
      </label>
      <button type="submit" disabled={chat.busy || chat.keyBusy || chat.keyInput.trim().length < MIN_KEY_LENGTH}>
        Simpan & uji key
      </button>
      {stored && (
        <button type="button" className="ai-secondary" disabled={chat.busy || chat.keyBusy} onClick={() => void chat.saveKey(true)}>
          Hapus key
        </button>
      )}
    </form>
  );
}

export function ChatSidebar({ chat }: { chat: StaffChat }) {
  const modes: [AiMode, string][] = [
    ['free', 'Gratis Lumaro'],
    ['byok', 'BYOK · key pribadi'],
  ];
  return (
    <aside className="ai-sidebar">
      <fieldset disabled={chat.busy}>
        <legend>Mode AI</legend>
        {modes.map(([value, label]) => (
          <label key={value}>
            <input type="radio" name="ai-mode" checked={chat.mode === value} onChange={() => chat.setMode(value)} /> {label}
          </label>
        ))}
      </fieldset>
      <QuotaBox chat={chat} />
      {chat.mode === 'byok' && <KeyBox chat={chat} />}
      <h2 className="ai-history-title">Riwayat</h2>
      <ul className="ai-history-list">
        {chat.conversations.map((entry, index) => (
          <li key={entry.id}>
            <button
              type="button"
              className={`ai-history${entry.id === chat.openId ? ' selected' : ''}`}
              aria-current={entry.id === chat.openId ? 'true' : undefined}
              disabled={chat.busy}
              onClick={() => void chat.openConversation(entry.id)}
            >
              <span>{`Percakapan ${chat.conversations.length - index}`}</span>
              <small>{formatDateTime(entry.updated_at)}</small>
            </button>
          </li>
        ))}
      </ul>
    </aside>
  );
}
