// The local print agent of the desktop application, reached from an ordinary browser.
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import type { PrintTransportKind, ThermalPrinter } from '@/features/printing/types';
import { buildSettings } from '@/lib/buildSettings';
import { androidPrintBridge } from './androidBridge';
import { hasShellCommandBridge, printTransportKind } from './transportKind';
import { printTransportState } from './transportState';

export const PRINT_AGENT_ORIGIN = `http://${buildSettings.printAgentAddress}`;
export const AGENT_NOT_RESPONDING = 'Agen cetak Lumaro tidak merespons.';

export const AGENT_PROBE_TIMEOUT_MS = 250;
export const AGENT_LIST_TIMEOUT_MS = 2_000;
// Longer than the agent's own 20 s wait for its worker, so the agent's answer ("Agen cetak belum siap.")
// reaches the page before the page gives up.
export const AGENT_CONNECT_TIMEOUT_MS = 25_000;
export const AGENT_PRINT_TIMEOUT_MS = 25_000;
export const AGENT_DISCONNECT_TIMEOUT_MS = 3_000;

export interface AgentRequest {
  method?: 'GET' | 'POST';
  body?: unknown;
  headers?: Record<string, string>;
}

export interface AgentAnswer {
  ok?: boolean;
  error?: string;
  connected?: boolean;
  printer?: ThermalPrinter | null;
  printers?: ThermalPrinter[];
}

export async function agentFetch(
  path: string,
  request: AgentRequest = {},
  timeoutMs = AGENT_PROBE_TIMEOUT_MS,
  signal?: AbortSignal | null,
): Promise<AgentAnswer> {
  if (signal?.aborted) throw signal.reason;
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  const forwardAbort = () => controller.abort(signal?.reason);
  signal?.addEventListener('abort', forwardAbort, { once: true });
  try {
    const hasBody = request.body !== undefined;
    const response = await fetch(PRINT_AGENT_ORIGIN + path, {
      method: request.method ?? 'GET',
      headers: {
        Accept: 'application/json',
        ...(hasBody ? { 'Content-Type': 'application/json' } : {}),
        ...request.headers,
      },
      body: hasBody ? JSON.stringify(request.body) : undefined,
      signal: controller.signal,
    });
    const answer = (await response.json()) as AgentAnswer | null;
    if (!response.ok || answer?.ok === false) {
      const error = answer?.error;
      throw new Error(typeof error === 'string' && error ? error : AGENT_NOT_RESPONDING);
    }
    return answer ?? {};
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', forwardAbort);
  }
}

/** Probes the agent when the page has no bridge of its own; returns the transport kind. */
export async function detectPrintAgent(): Promise<PrintTransportKind> {
  if (androidPrintBridge() || hasShellCommandBridge()) return printTransportKind();
  const state = printTransportState;
  try {
    const status = await agentFetch('/v1/status');
    state.agentAvailable = true;
    state.agentConnected = status.connected === true;
    if (status.printer && typeof status.printer === 'object') savePreferredPrinter(status.printer);
  } catch {
    state.agentAvailable = false;
    state.agentConnected = false;
    // Without a bridge only the agent can have set this; a connection it no longer holds is no connection.
    state.nativeConnected = false;
  }
  return printTransportKind();
}
