// One POST to a provider over node:https: connected to the checked address only, no redirect followed, no
// retry (a second attempt could bill the user twice), ended when the provider goes quiet or the caller leaves.
import https from 'node:https';
import type { ClientRequest, IncomingMessage } from 'node:http';
import { isIP, type LookupFunction } from 'node:net';
import type { ProviderTarget } from './address.js';
import { OwnKeyFailure, failureOfStatus } from './failures.js';

// Enough of an error body to tell a wrong Gemini key apart; the rest is not read.
const ERROR_BODY_BYTES = 16_384;

export interface ProviderPost {
  path: string;
  query?: string;
  headers: Record<string, string>;
  body: unknown;
}

export interface PostOptions {
  idleTimeoutMs: number;
  signal?: AbortSignal;
}

function pinnedLookup(address: { address: string; family: 4 | 6 }): LookupFunction {
  return ((_hostname: string, options: { all?: boolean }, callback: (...args: unknown[]) => void) => {
    if (options?.all) callback(null, [address]);
    else callback(null, address.address, address.family);
  }) as LookupFunction;
}

async function readSome(response: IncomingMessage): Promise<string> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of response) {
    chunks.push(chunk as Buffer);
    size += (chunk as Buffer).length;
    if (size >= ERROR_BODY_BYTES) break;
  }
  response.destroy();
  return Buffer.concat(chunks).toString('utf8');
}

function networkFailure(error: NodeJS.ErrnoException): OwnKeyFailure {
  if (error instanceof OwnKeyFailure) return error;
  if (error.code === 'ENOTFOUND') return new OwnKeyFailure('invalid_base_url');
  if (error.code === 'EAI_AGAIN') return new OwnKeyFailure(null, 503, 'resolution unavailable');
  return new OwnKeyFailure(null, 502, `connection failed (${error.code ?? 'unknown'})`);
}

// The body of a 2xx answer, read as it arrives; a broken or ended-by-us stream throws an OwnKeyFailure.
export type ProviderBody = AsyncIterable<Buffer>;

async function* bodyOf(response: IncomingMessage, ended: () => OwnKeyFailure | null): ProviderBody {
  try {
    for await (const chunk of response) yield chunk as Buffer;
  } catch {
    throw ended() ?? new OwnKeyFailure(null, 502, 'provider stream broken');
  }
  const failure = ended();
  if (failure) throw failure;
}

// Answers the body of a 2xx status; any other outcome is an OwnKeyFailure.
export function postToProvider(target: ProviderTarget, post: ProviderPost, options: PostOptions): Promise<ProviderBody> {
  const payload = Buffer.from(JSON.stringify(post.body));
  const base = target.url.pathname;
  return new Promise((resolve, reject) => {
    if (options.signal?.aborted) return reject(new OwnKeyFailure(null, 499, 'caller left'));
    let request: ClientRequest;
    try {
      request = https.request({
      method: 'POST',
      protocol: 'https:',
      hostname: target.url.hostname.replace(/^\[|\]$/g, ''),
      port: target.url.port || 443,
      path: `${base}${post.path}${post.query ? `?${post.query}` : ''}`,
      headers: { ...post.headers, 'content-type': 'application/json', 'content-length': String(payload.length), accept: 'text/event-stream' },
      // SNI names a host; an address literal has none to send.
      servername: isIP(target.url.hostname.replace(/^\[|\]$/g, '')) ? undefined : target.url.hostname,
      lookup: target.address ? pinnedLookup(target.address) : undefined,
      ca: target.ca,
      // A fresh connection: no socket of another request, and nothing kept after this one.
      agent: false,
    });
    } catch (error) {
      // Refused before sending (a header it cannot carry): still one of our failures, never the raw error.
      return reject(networkFailure(error as NodeJS.ErrnoException));
    }
    let settled = false;
    let failed: OwnKeyFailure | null = null;
    const fail = (failure: OwnKeyFailure) => {
      failed ??= failure;
      if (!settled) {
        settled = true;
        reject(failure);
      }
      request.destroy(failure);
    };
    const onAbort = () => fail(new OwnKeyFailure(null, 499, 'caller left'));
    options.signal?.addEventListener('abort', onAbort, { once: true });
    request.on('close', () => options.signal?.removeEventListener('abort', onAbort));
    // Idle, not total: a long answer that keeps streaming is fine; silence is not.
    request.setTimeout(options.idleTimeoutMs, () => fail(new OwnKeyFailure(null, 504, 'provider silent')));
    request.on('error', (error: NodeJS.ErrnoException) => fail(networkFailure(error)));
    request.on('response', (response) => {
      const status = response.statusCode ?? 0;
      if (status >= 200 && status < 300) {
        settled = true;
        return resolve(bodyOf(response, () => failed));
      }
      if (status >= 300 && status < 400) {
        response.destroy();
        return fail(failureOfStatus(status, ''));
      }
      readSome(response).then(
        (text) => fail(failureOfStatus(status, text)),
        () => fail(failureOfStatus(status, '')),
      );
    });
    request.end(payload);
  });
}
