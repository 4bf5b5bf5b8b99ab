// The consent page's requests: the stores the user may connect, and the decision sent to the OAuth server.
import { ConnectFetchError, connectFetch, readJsonOrNull } from '../connectFetch';

export interface EligibleStore {
  id: string;
  name: string;
}

export const CONSENT_TEXTS = {
  storesSession: 'Sesi Lumaro belum dapat diverifikasi. Masuk kembali, lalu ulangi koneksi dari aplikasi AI.',
  storesNetwork: 'Daftar toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.',
  storesInvalid: 'Daftar toko belum dapat dimuat.',
  approveFailed: 'Izin gagal diproses.',
  approveTimeout: 'Server belum merespons. Coba izinkan atau tolak kembali; jika permintaan kedaluwarsa, ulangi koneksi dari aplikasi AI.',
  approveNetwork: 'Izin belum dapat diproses. Periksa koneksi Anda, lalu coba lagi.',
} as const;

export class ConsentError extends Error {}

export async function fetchEligibleStores(): Promise<EligibleStore[]> {
  try {
    return await connectFetch('/ai-connect/eligible-stores', {}, async (response) => {
      if (response.status === 401 || response.status === 403) throw new ConsentError(CONSENT_TEXTS.storesSession);
      if (!response.ok) throw new ConsentError(CONSENT_TEXTS.storesNetwork);
      const body = await readJsonOrNull(response);
      if (!Array.isArray(body)) throw new ConsentError(CONSENT_TEXTS.storesInvalid);
      return body as EligibleStore[];
    });
  } catch (error) {
    if (error instanceof ConsentError) throw error;
    if (error instanceof ConnectFetchError) throw new ConsentError(CONSENT_TEXTS.storesNetwork);
    throw new ConsentError(error instanceof Error && error.message ? error.message : CONSENT_TEXTS.storesNetwork);
  }
}

// The address the service answers with; its `error` text is shown as it is.
export async function sendConsentDecision(ticket: string, approved: boolean, storeId: string | null): Promise<unknown> {
  const json = approved ? { ticket, organization_id: storeId, approved } : { ticket, approved };
  try {
    return await connectFetch('/oauth/approve', { method: 'POST', json }, async (response) => {
      const body = (await readJsonOrNull(response)) as { redirect?: unknown; error?: unknown } | null;
      if (!response.ok || !body || body.redirect === undefined || body.redirect === null || body.redirect === '') {
        throw new ConsentError(typeof body?.error === 'string' && body.error ? body.error : CONSENT_TEXTS.approveFailed);
      }
      return body.redirect;
    });
  } catch (error) {
    if (error instanceof ConsentError) throw error;
    if (error instanceof ConnectFetchError) throw new ConsentError(error.kind === 'timeout' ? CONSENT_TEXTS.approveTimeout : CONSENT_TEXTS.approveNetwork);
    throw new ConsentError(error instanceof Error && error.message ? error.message : CONSENT_TEXTS.approveFailed);
  }
}

// The store the decision names: the one picked when eligible, else the app's current store when eligible,
// else the first eligible, else none.
export function chosenConsentStore(stores: readonly EligibleStore[], picked: string | null, current: string | null): string | null {
  const eligible = (id: string | null) => id !== null && stores.some((store) => store.id === id);
  if (eligible(picked)) return picked;
  if (eligible(current)) return current;
  return stores[0]?.id ?? null;
}
