// Records shared by the printing client, the printer choice and their callers.

/** A receipt printer as the desktop commands, the local agent and the Android bridge deliver it. */
export interface ThermalPrinter {
  id: string;
  name: string;
  connection: string;
}

export type PrintTransportKind = 'android' | 'desktop' | 'agent' | 'browser';

/** Answers whether a print still belongs to the store, user and sign-in it started for. */
export type PrintGuard = () => boolean;

/** A report (or any document) to print: thermal documents carry their ESC/POS bytes as well. */
export interface PrintDocument {
  markup: string;
  css: string;
  pageSize: string;
  html: string;
  title: string;
  escPos?: Uint8Array;
}
