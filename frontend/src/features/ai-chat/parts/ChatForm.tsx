// The message form: the text area, the send button with its rules, and the closing note.
import type { StaffChat } from '../useStaffChat';
import { canSend, MAX_INPUT } from '../staffChatModel';

export function ChatForm({ chat }: { chat: StaffChat }) {
  const allowed = canSend({ input: chat.input, busy: chat.busy, keyBusy: chat.keyBusy, mode: chat.mode, status: chat.status });
  return (
    <form
      className="ai-form"
      onSubmit={(event) => {
        event.preventDefault();
        if (allowed) void chat.send();
      }}
    >
      <label htmlFor="ai-chat-input" className="visually-hidden">
        Pesan untuk Lumaro AI
      </label>
      <textarea
        id="ai-chat-input"
        maxLength={MAX_INPUT}
        placeholder="Tulis pertanyaan atau perintah…"
        disabled={chat.busy}
        value={chat.input}
        onChange={(event) => chat.setInput(event.target.value)}
      />
      <button type="submit" disabled={!allowed}>
        {chat.busy ? 'Memproses…' : 'Kirim ↑'}
      </button>
      <p className="ai-note">Periksa jawaban AI sebelum mengambil keputusan. Perubahan dan cetak membutuhkan konfirmasi.</p>
    </form>
  );
}
