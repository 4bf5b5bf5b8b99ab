// Whether the API can be reached: its root must answer with its own greeting.
import { apiUrl } from '@/lib/api/api';
import { setConnected } from '../status';

export const PROBE_TIMEOUT_MS = 5_000;
export const API_GREETING = 'Pelvin API';

// Straight to the network, never through the router: a kept answer must not make the API look reachable.
export async function probeApi(): Promise<boolean> {
  let reachable = false;
  try {
    const response = await fetch(apiUrl('/'), {
      cache: 'no-store',
      headers: { Accept: 'application/json' },
      signal: AbortSignal.timeout(PROBE_TIMEOUT_MS),
    });
    const answer = (await response.json()) as { message?: unknown } | null;
    reachable = response.ok && answer?.message === API_GREETING;
  } catch {
    reachable = false;
  }
  setConnected(reachable);
  return reachable;
}
