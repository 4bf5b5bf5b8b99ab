// The stand-in API's request log with every change read as the REST request it stands for: with a ready
// copy on the device, the desktop edition sends each change as POST /offline/mutations {resource, method,
// id, body} (sales as an ordinary POST /transactions), so a spec that asks what changed reads both alike.
export const OFFLINE_MUTATIONS_PATH = '/offline/mutations';

interface Logged {
  method: string;
  path: string;
  body: Record<string, unknown>;
}

interface Envelope {
  resource: string;
  method: string;
  id?: number | null;
  body?: Record<string, unknown>;
}

export function asRestRequest<T extends Logged>(entry: T): T {
  if (entry.method !== 'POST' || entry.path !== OFFLINE_MUTATIONS_PATH) return entry;
  const { resource, method, id, body } = entry.body as unknown as Envelope;
  const path = id === undefined || id === null ? `/${resource}` : `/${resource}/${id}`;
  return { ...entry, method, path, body: body ?? {} };
}

// Where a change fails on purpose: its own path on the web, the envelope's on the desktop. The desktop
// takes a change back only on a definite refusal (a 500 there keeps it queued on the device), so the
// refusal is a 409 there.
export function changeFault(edition: string, method: string, path: string): { method: string; path: string; status: number } {
  return edition === 'shell' ? { method: 'POST', path: OFFLINE_MUTATIONS_PATH, status: 409 } : { method, path, status: 500 };
}
