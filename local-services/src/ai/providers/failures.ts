// Provider failures as the codes and statuses the store chat reads. The provider's own error text is never
// passed on: some echo part of the key.
export type OwnKeyCode =
  | 'invalid_base_url'
  | 'provider_redirect'
  | 'unsupported_model'
  | 'invalid_api_key'
  | 'model_unavailable'
  | 'ai_rate_limit';

// Statuses of the stand-in's own answer. The code decides what the page shows; none of them is 401, which a
// page could read as the end of its own session.
const CODE_STATUS: Record<OwnKeyCode, number> = {
  invalid_base_url: 400,
  provider_redirect: 502,
  unsupported_model: 400,
  invalid_api_key: 400,
  model_unavailable: 400,
  ai_rate_limit: 429,
};

export class OwnKeyFailure extends Error {
  readonly status: number;
  constructor(
    readonly code: OwnKeyCode | null,
    status?: number,
    // What went wrong, for the stand-in's own console; never the key, never the provider's text.
    detail: string = code ?? `status ${status}`,
  ) {
    super(`own-key request failed: ${detail}`);
    this.status = status ?? (code ? CODE_STATUS[code] : 502);
  }
}

// Without a code the status decides the page's text: 400 "not valid", 413 "too long", 502 "provider cannot
// answer", 503 "DNS unavailable", 504 "took too long".
export function failureOfStatus(status: number, body: string): OwnKeyFailure {
  if (status >= 300 && status < 400) return new OwnKeyFailure('provider_redirect');
  if (status === 401 || status === 403) return new OwnKeyFailure('invalid_api_key');
  // Gemini answers a wrong key with 400 and the reason API_KEY_INVALID.
  if (status === 400 && body.includes('API_KEY_INVALID')) return new OwnKeyFailure('invalid_api_key');
  if (status === 404) return new OwnKeyFailure('model_unavailable');
  if (status === 429) return new OwnKeyFailure('ai_rate_limit');
  if (status === 400 || status === 413) return new OwnKeyFailure(null, status);
  if (status === 408 || status === 504) return new OwnKeyFailure(null, 504);
  return new OwnKeyFailure(null, 502, `provider status ${status}`);
}

// An error reported inside a stream, by its type (Anthropic) or numeric code (Gemini, some OpenAI gateways).
export function failureOfStreamError(kind: string | number | undefined): OwnKeyFailure {
  if (kind === 'authentication_error' || kind === 'permission_error' || kind === 401 || kind === 403) return new OwnKeyFailure('invalid_api_key');
  if (kind === 'rate_limit_error' || kind === 429 || kind === 'rate_limit_exceeded') return new OwnKeyFailure('ai_rate_limit');
  if (kind === 'not_found_error' || kind === 404) return new OwnKeyFailure('model_unavailable');
  return new OwnKeyFailure(null, 502, `stream error ${String(kind)}`);
}
