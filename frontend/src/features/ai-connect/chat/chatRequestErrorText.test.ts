import { describe, expect, it } from 'vitest';
import { ChatRequestError, chatRequestErrorText, OTHER_STATUS_TEXT } from './chatRequestErrorText';

describe('chatRequestErrorText', () => {
  it.each([
    // The code decides before the status.
    [400, 'invalid_attachment', 'Lampiran ditolak.'],
    [502, 'attachment_not_supported', 'Lampiran ditolak.'],
    [400, 'invalid_base_url', 'Base URL harus berupa endpoint HTTPS publik'],
    [502, 'provider_redirect', 'Endpoint AI mengalihkan request.'],
    [429, 'quota_exhausted', 'Sisa kuota gratis belum cukup.'],
    [409, 'ai_busy', 'Masih ada permintaan berjalan.'],
    [404, 'model_unavailable', 'Endpoint atau model tidak ditemukan.'],
    // Without a known code, the status.
    [400, undefined, 'Permintaan belum valid.'],
    [401, 'unknown_code', 'Sesi berakhir.'],
    [403, 'not_store_admin', 'Chat hanya tersedia untuk admin toko yang dipilih.'],
    [413, undefined, 'Percakapan terlalu panjang.'],
    [504, undefined, 'AI membutuhkan waktu terlalu lama. Coba kirim kembali'],
    // A code that is a member of every object is no code of the table.
    [418, 'constructor', OTHER_STATUS_TEXT],
    [500, 'toString', OTHER_STATUS_TEXT],
    [500, 42, OTHER_STATUS_TEXT],
  ])('%i with %s', (status, code, start) => {
    const error = chatRequestErrorText(status, code);
    expect(error).toBeInstanceOf(ChatRequestError);
    expect(error.message.startsWith(start)).toBe(true);
  });
});
