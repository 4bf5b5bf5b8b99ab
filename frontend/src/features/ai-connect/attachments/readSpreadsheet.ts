// Runs the spreadsheet reader in a worker loaded on first use. Where a worker cannot start, the reader is
// loaded into the page instead, so an attachment is still read.
import type { SpreadsheetReply } from './spreadsheetWorker';

function inWorker(bytes: Uint8Array): Promise<string> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./spreadsheetWorker.ts', import.meta.url), { type: 'module' });
    let answered = false;
    worker.onmessage = (event: MessageEvent<SpreadsheetReply>) => {
      answered = true;
      worker.terminate();
      if (event.data.ok) resolve(event.data.text ?? '');
      else reject(new Error(event.data.error ?? ''));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      if (!answered) reject(new WorkerUnavailable());
    };
    worker.postMessage(bytes, [bytes.buffer]);
  });
}

class WorkerUnavailable extends Error {}

async function inPage(bytes: Uint8Array): Promise<string> {
  const [xlsx, { spreadsheetText }] = await Promise.all([import('@e965/xlsx'), import('./spreadsheetText')]);
  return spreadsheetText(bytes, xlsx);
}

export async function readSpreadsheet(bytes: Uint8Array): Promise<string> {
  if (typeof Worker === 'undefined') return inPage(bytes);
  // The worker takes the bytes over; the page keeps a copy in case the worker cannot start.
  const copy = bytes.slice();
  try {
    return await inWorker(bytes);
  } catch (error) {
    if (error instanceof WorkerUnavailable) return inPage(copy);
    throw error;
  }
}
