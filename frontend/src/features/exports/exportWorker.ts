// Builds a workbook or a PDF report off the page's thread; the cells arrive in parts, then the end.
import { buildFile, mediaTypeOf, type FileJob } from './fileJobs';

export type WorkerRequest = { type: 'start'; job: FileJob } | { type: 'rows'; rows: FileJob['rows'] } | { type: 'end' };

// The file goes back as a Blob: made here, it costs the page's thread nothing to receive.
export type WorkerAnswer = { type: 'done'; file: Blob; missingCharacters: number } | { type: 'failed'; message: string };

interface WorkerScope {
  onmessage: ((event: MessageEvent<WorkerRequest>) => void) | null;
  postMessage(message: WorkerAnswer): void;
}

const scope = self as unknown as WorkerScope;
let job: FileJob | null = null;

scope.onmessage = (event) => {
  const request = event.data;
  if (request.type === 'start') {
    job = { ...request.job, rows: [] } as FileJob;
  } else if (request.type === 'rows' && job) {
    for (const row of request.rows) (job.rows as unknown[]).push(row);
  } else if (request.type === 'end' && job) {
    const finished = job;
    job = null;
    buildFile(finished).then(
      ({ bytes, missingCharacters }) =>
        scope.postMessage({ type: 'done', file: new Blob([bytes], { type: mediaTypeOf(finished) }), missingCharacters }),
      (error: unknown) => scope.postMessage({ type: 'failed', message: error instanceof Error ? error.message : '' }),
    );
  }
};
