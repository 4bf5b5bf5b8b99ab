// The store chat's attachment reader and stream reader in a page of their own, for storeChat.bench.mjs: the
// longest main-thread task while a spreadsheet is read (in its worker, or in this thread for reference), and
// the cost of one streamed delta through the bounded reader and the event handling.
import { readChatAttachments } from '@/features/ai-connect/attachments/readChatAttachments';
import { spreadsheetText } from '@/features/ai-connect/attachments/spreadsheetText';
import { readChatEventStream } from '@/features/ai-connect/chat/readChatEventStream';
import { redactApiKeys } from '@/features/ai-connect/history/storedMessages';

async function longestTaskWhile(work: () => Promise<unknown>) {
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: 'longtask', buffered: false });
  const started = performance.now();
  await work().catch(() => {});
  const ms = performance.now() - started;
  // Long tasks are reported after they end.
  await new Promise((resolve) => setTimeout(resolve, 100));
  observer.disconnect();
  return { ms, longestTaskMs: longest };
}

async function readSheet(mode: 'worker' | 'page') {
  const bytes = new Uint8Array(await (await fetch('/sheet.xlsx')).arrayBuffer());
  const file = new File([bytes], 'besar.xlsx');
  if (mode === 'worker') return longestTaskWhile(() => readChatAttachments([file]));
  const xlsx = await import('@e965/xlsx');
  return longestTaskWhile(async () => spreadsheetText(new Uint8Array(await file.arrayBuffer()), xlsx));
}

async function streamDeltas(count: number) {
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (let i = 0; i < count; i++) controller.enqueue(encoder.encode(`data: ${JSON.stringify({ type: 'delta', text: 'kata ' })}\n\n`));
      controller.close();
    },
  });
  let text = '';
  const started = performance.now();
  await readChatEventStream(body, new AbortController().signal, (_name, data) => {
    const event = JSON.parse(data) as { text: string };
    text += event.text;
    redactApiKeys(text, 'sk-bench-key-0123456789');
    return true;
  });
  return { msPerDelta: (performance.now() - started) / count };
}

Object.assign(window, { readSheet, streamDeltas });
