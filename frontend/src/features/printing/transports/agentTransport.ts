// The local print agent of the desktop application, for a browser on the same computer.
import { pickPrinter } from '@/features/printing/printerChoice/pickPrinter';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import type { ThermalPrinter } from '@/features/printing/types';
import {
  AGENT_CONNECT_TIMEOUT_MS,
  AGENT_DISCONNECT_TIMEOUT_MS,
  AGENT_LIST_TIMEOUT_MS,
  AGENT_PRINT_TIMEOUT_MS,
  agentFetch,
} from './agentClient';
import type { PrintTransport } from './printTransport';
import { printTransportState } from './transportState';

async function agentPrinters(): Promise<ThermalPrinter[]> {
  return (await agentFetch('/v1/printers', {}, AGENT_LIST_TIMEOUT_MS)).printers ?? [];
}

export const agentTransport: PrintTransport = {
  kind: 'agent',

  list: agentPrinters,

  // Among several printers only an explicit choice connects; the agent's answer names the printer to keep.
  async connect(chosen) {
    const printers = await agentPrinters();
    const picked = pickPrinter(printers, chosen, { requireExplicitPick: true });
    if (picked) {
      const answer = await agentFetch('/v1/connect', { method: 'POST', body: { printerId: picked.id } }, AGENT_CONNECT_TIMEOUT_MS);
      printTransportState.agentConnected = true;
      printTransportState.nativeConnected = true;
      savePreferredPrinter(answer.printer ?? picked);
    }
    return printers;
  },

  async disconnect() {
    if (!printTransportState.agentAvailable) return;
    try {
      await agentFetch('/v1/disconnect', { method: 'POST' }, AGENT_DISCONNECT_TIMEOUT_MS);
    } catch {
      // an agent that went away holds nothing
    }
  },

  async print(printer, bytes, signal) {
    await agentFetch(
      '/v1/print',
      { method: 'POST', body: { printerId: printer.id, data: Array.from(bytes) } },
      AGENT_PRINT_TIMEOUT_MS,
      signal,
    );
    printTransportState.agentConnected = true;
    printTransportState.nativeConnected = true;
  },

  status: () => printTransportState.agentConnected || printTransportState.nativeConnected,
};
