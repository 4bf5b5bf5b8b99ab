// The texts about the free AI: its remaining quota and why it is not ready.
const QUOTA_FORMAT = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 1, minimumFractionDigits: 1 });

export function formatQuotaPercent(percentage: number): string {
  const rounded = Math.round(percentage * 10) / 10;
  return `${Number.isInteger(rounded) ? String(rounded) : QUOTA_FORMAT.format(rounded)}%`;
}

const REASON_TEXTS: Readonly<Record<string, string>> = {
  user_disabled: 'Akses AI akun ini dimatikan di dashboard.',
  disabled: 'API Lumaro sudah disiapkan, tetapi masih dimatikan di dashboard.',
  no_budget: 'API Lumaro belum punya budget bulanan di dashboard.',
};

export const NOT_READY_TEXT =
  'API Lumaro belum siap. Dashboard belum menyimpan model dan base URL. Setelah disimpan dan dinyalakan, chat memakai model Auto.';

export function freeApiStatusText(reason: string, statusError: string): string {
  if (statusError) return statusError;
  return Object.hasOwn(REASON_TEXTS, reason) ? REASON_TEXTS[reason] : NOT_READY_TEXT;
}
