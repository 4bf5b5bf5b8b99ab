// The progress of a running question as the service reports it, with the line shown for each phase.
export const CHAT_PHASE_TEXTS = {
  sending: 'Mengirim pertanyaan…',
  checking_scope: 'Memeriksa lingkup pertanyaan…',
  checking_connection: 'Memeriksa koneksi penyedia AI…',
  reading_store: 'Membaca ringkasan toko…',
  waiting_provider: 'AI sedang menyiapkan jawaban…',
  receiving_answer: 'Menerima jawaban AI…',
  preparing_result: 'Menyiapkan jawaban, grafik, dan draf…',
} as const;

export type ChatPhase = keyof typeof CHAT_PHASE_TEXTS;

export const isChatPhase = (value: unknown): value is ChatPhase => typeof value === 'string' && Object.hasOwn(CHAT_PHASE_TEXTS, value);
