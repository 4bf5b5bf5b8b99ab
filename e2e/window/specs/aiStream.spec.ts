// A staff-chat-shaped answer that the AI service holds open for a minute reaches the desktop edition's page
// whole: no end at 20 s, nothing lost across the pause, a character split across chunks intact.
import { readFileSync } from 'node:fs';
import { expect, test } from '../support/fixtures';

// The page may reach only the API address it was built with (its content policy names it).
const { apiBase } = JSON.parse(readFileSync(new URL('../../../build-settings.json', import.meta.url), 'utf8')) as { apiBase: string };

const HOLD_MS = 60_000;
const STREAM_WAIT_MS = HOLD_MS + 60_000;
const block = (text: string) => `event: text\r\ndata: ${JSON.stringify({ text })}\r\n\r\n`;
const WHOLE =
  ['Penjualan ', 'minggu ', 'ini ', 'Rp ', '1.250.000 ', '☕'].map(block).join('') + 'event: done\r\ndata: {"status":"complete"}\r\n\r\n';

test.setTimeout(STREAM_WAIT_MS + 90_000);

test('a staff chat stream held open for 60 s arrives whole', async ({ signedInApp: app }) => {
  await app.run(
    `const [address, hold] = arguments;
     const seen = (window.__aiStream = { text: '', chunks: 0, done: false, error: null, startedAt: Date.now(), endedAt: 0 });
     fetch(address, { method: 'POST', cache: 'no-store', headers: { 'Content-Type': 'application/json', Accept: 'text/event-stream' }, body: JSON.stringify({ hold_ms: hold }) })
       .then(async (response) => {
         const reader = response.body.getReader();
         const decoder = new TextDecoder();
         for (;;) {
           const { done, value } = await reader.read();
           if (done) break;
           seen.chunks++;
           seen.text += decoder.decode(value, { stream: true });
         }
         seen.text += decoder.decode();
         seen.status = response.status;
         seen.endedAt = Date.now();
         seen.done = true;
       })
       .catch((error) => { seen.error = String(error); });`,
    `${apiBase}/ai/test-stream`,
    HOLD_MS,
  );
  await app.until('window.__aiStream.text.includes("minggu") || window.__aiStream.error', 'the first part of the answer');
  const seen = await app.until<{ text: string; done: boolean; error: string | null; status: number; startedAt: number; endedAt: number }>(
    'window.__aiStream.done || window.__aiStream.error ? window.__aiStream : null',
    'the end of the answer',
    STREAM_WAIT_MS,
  );
  expect(seen.error).toBeNull();
  expect(seen.status).toBe(200);
  expect(seen.text).toBe(WHOLE);
  expect(seen.endedAt - seen.startedAt).toBeGreaterThanOrEqual(HOLD_MS);
});
