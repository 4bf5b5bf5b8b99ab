// Builds a workbook or PDF in a worker, so the page never freezes on a long list; where no worker
// can start, in the page itself, yielding between steps.
import { buildFile, mediaTypeOf, type FileJob } from './fileJobs';

export interface BuiltBlob {
  file: Blob;
  missingCharacters: number;
}
import type { WorkerAnswer, WorkerRequest } from './exportWorker';
import { pacer } from './yieldToPage';

// Cells go over in parts: one message of a whole list would hold the page while it is copied.
const ROWS_PER_MESSAGE = 2_000;

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./exportWorker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

async function buildInPage(job: FileJob, signal: AbortSignal): Promise<BuiltBlob> {
  const { bytes, missingCharacters } = await buildFile(job, pacer(signal));
  return { file: new Blob([bytes], { type: mediaTypeOf(job) }), missingCharacters };
}

export async function buildFileBlob(job: FileJob, signal: AbortSignal): Promise<BuiltBlob> {
  signal.throwIfAborted();
  const worker = startWorker();
  if (!worker) return buildInPage(job, signal);
  const pause = pacer(signal);
  return new Promise<BuiltBlob>((resolve, reject) => {
    let settled = false;
    const finish = (settle: () => void) => {
      if (settled) return;
      settled = true;
      worker.terminate();
      signal.removeEventListener('abort', onAbort);
      settle();
    };
    const onAbort = () => finish(() => reject(signal.reason));
    signal.addEventListener('abort', onAbort, { once: true });
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      const answer = event.data;
      finish(() =>
        answer.type === 'done'
          ? resolve({ file: answer.file, missingCharacters: answer.missingCharacters })
          : reject(new Error(answer.message)),
      );
    };
    // The worker's script did not load or run: the page builds the file itself.
    worker.onerror = (event) => {
      event.preventDefault();
      finish(() => buildInPage(job, signal).then(resolve, reject));
    };
    const post = (request: WorkerRequest) => worker.postMessage(request);
    void (async () => {
      post({ type: 'start', job: { ...job, rows: [] } });
      for (let start = 0; start < job.rows.length && !settled; start += ROWS_PER_MESSAGE) {
        post({ type: 'rows', rows: job.rows.slice(start, start + ROWS_PER_MESSAGE) as FileJob['rows'] });
        await pause().catch(() => {});
      }
      if (!settled) post({ type: 'end' });
    })();
  });
}
