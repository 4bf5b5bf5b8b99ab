// Reads a spreadsheet attachment off the page's main thread, so a large file never holds up the chat.
import * as XLSX from '@e965/xlsx';
import { spreadsheetText } from './spreadsheetText';

export interface SpreadsheetReply {
  ok: boolean;
  text?: string;
  error?: string;
}

self.onmessage = (event: MessageEvent<Uint8Array>) => {
  let reply: SpreadsheetReply;
  try {
    reply = { ok: true, text: spreadsheetText(event.data, XLSX) };
  } catch (error) {
    reply = { ok: false, error: error instanceof Error ? error.message : '' };
  }
  (self as unknown as Worker).postMessage(reply);
};
