// Shared steps of the request functions: headers, abort checks, failure texts, JSON answers.
import { apiFetch } from './api';
import { authHeaders, type HeaderMap } from './authHeaders';
import { errorFieldText, responseErrorText } from './responseErrorText';

// How a failed answer becomes the error's text.
export type FailureText = string | { errorElse: string } | { responseText: string };

export interface RequestOptions {
  method?: 'GET' | 'POST' | 'PATCH' | 'DELETE';
  json?: unknown;
  form?: FormData;
  signal?: AbortSignal;
  failure: FailureText;
}

// A failed answer: the text the page shows, and the status for callers that tell cases apart.
export class ResponseError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
    this.name = 'ResponseError';
  }
}

export async function failureText(response: Response, failure: FailureText): Promise<string> {
  if (typeof failure === 'string') return failure;
  if ('errorElse' in failure) return errorFieldText(response, failure.errorElse);
  return responseErrorText(response, failure.responseText);
}

export async function send(url: string, options: RequestOptions): Promise<Response> {
  const { method = 'GET', json, form, signal, failure } = options;
  signal?.throwIfAborted();
  const extra: HeaderMap = json === undefined ? {} : { 'Content-Type': 'application/json' };
  const headers = await authHeaders(extra);
  signal?.throwIfAborted();
  const init: RequestInit = { method, headers, signal };
  if (json !== undefined) init.body = JSON.stringify(json);
  else if (form) init.body = form;
  const response = await apiFetch(url, init);
  if (!response.ok) throw new ResponseError(await failureText(response, failure), response.status);
  return response;
}

export async function requestJson<T>(url: string, options: RequestOptions): Promise<T> {
  const response = await send(url, options);
  return (await response.json()) as T;
}

export async function requestNothing(url: string, options: RequestOptions): Promise<void> {
  await send(url, options);
}

export const NOT_AN_IMAGE_TEXT = 'File must be an image';

export function imageForm(file: File): FormData {
  if (!file.type.startsWith('image/')) throw new Error(NOT_AN_IMAGE_TEXT);
  const form = new FormData();
  form.append('file', file);
  return form;
}

export function withQuery(url: string, params: URLSearchParams): string {
  const query = params.toString();
  return query ? `${url}?${query}` : url;
}
