// Changes made on the device and queued for the server.
import type { OfflineResource, QueueMethod } from '../records';

export const ONLINE_NEEDED_TEXT = 'Tindakan ini membutuhkan koneksi online. Data antrean perlu disinkronkan terlebih dahulu.';

export async function localWrite(_resource: OfflineResource, _method: QueueMethod, _id: number | null, _body: unknown): Promise<Response> {
  throw new Error(ONLINE_NEEDED_TEXT);
}
