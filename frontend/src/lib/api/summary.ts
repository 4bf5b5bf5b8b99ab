import { apiFetch, apiUrl } from './api';
import { authHeaders } from './authHeaders';
import type { SummaryReport } from './records';
import { errorFieldText } from './responseErrorText';
import { withQuery } from './request';

const SUMMARY_URL = apiUrl('/summary');

export const SUMMARY_UNREACHABLE_TEXT = 'Tidak dapat terhubung ke layanan Ringkasan. Periksa koneksi lalu coba lagi.';
export const SUMMARY_SESSION_ENDED_TEXT = 'Sesi Anda berakhir. Masuk kembali untuk melihat Ringkasan.';
export const SUMMARY_FORBIDDEN_TEXT = 'Akun Anda tidak memiliki akses admin ke Ringkasan toko ini.';
export const SUMMARY_FAILED_TEXT = 'Ringkasan belum dapat dimuat. Periksa koneksi lalu coba lagi.';

export async function getSummary(startDate?: string, endDate?: string): Promise<SummaryReport> {
  const query = new URLSearchParams();
  if (startDate) query.set('start_date', startDate);
  if (endDate) query.set('end_date', endDate);
  const headers = await authHeaders();
  let response: Response;
  try {
    response = await apiFetch(withQuery(SUMMARY_URL, query), { headers });
  } catch {
    throw new Error(SUMMARY_UNREACHABLE_TEXT);
  }
  if (response.status === 401) throw new Error(SUMMARY_SESSION_ENDED_TEXT);
  if (response.status === 403) throw new Error(SUMMARY_FORBIDDEN_TEXT);
  if (!response.ok) throw new Error(await errorFieldText(response, SUMMARY_FAILED_TEXT));
  return (await response.json()) as SummaryReport;
}
