// What the page specs share against the stand-in services: a shop seeded for one test, signing in to a page,
// the API requests one user sent, the page's alerts, and a tiny image to upload.
import type { APIRequestContext, Page } from '@playwright/test';
import { asRestRequest } from './changeLog';
import { expect } from './fixtures';
import { API_URL, callSignIn } from './services';

export const CONTROL = `${API_URL}/__control`;

export interface LoggedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  body: Record<string, unknown>;
}

// Seeds `fixture` beside what other tests hold; answers what the services made of it (their ids).
export async function seedFixture(request: APIRequestContext, fixture: unknown, timeout?: number): Promise<{ stores: any[] }> {
  const answer = await request.post(`${CONTROL}/seed`, { data: { fixture }, ...(timeout === undefined ? {} : { timeout }) });
  expect(answer.ok()).toBe(true);
  return answer.json();
}

// Signs in from inside the page, as the application does, and opens `path`.
export async function signInTo(page: Page, edition: string, email: string, password: string, path: string): Promise<void> {
  const answer = await callSignIn(page, edition, '/sign-in/email', { email, password });
  expect(answer.status).toBe(200);
  await page.goto(path);
}

// The API requests `email` sent, as the services logged them, without the /api prefix.
export async function loggedApiRequests(request: APIRequestContext, email: string): Promise<LoggedRequest[]> {
  const answer = await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(email)}`);
  return ((await answer.json()) as LoggedRequest[]).map((entry) => ({ ...entry, path: entry.path.replace(/^\/api(?=\/)/, '') }));
}

// The same, with each change the desktop edition sent from its copy read as the REST request it stands for.
export async function apiRequests(request: APIRequestContext, email: string): Promise<LoggedRequest[]> {
  return (await loggedApiRequests(request, email)).map(asRestRequest);
}

// Alerts and confirmations are read and accepted.
export function recordDialogs(page: Page): string[] {
  const messages: string[] = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    void dialog.accept();
  });
  return messages;
}

// A 1×1 PNG, for a file chooser.
export const onePixelPng = (name: string) => ({
  name,
  mimeType: 'image/png',
  buffer: Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64'),
});
