// What this page believes about its printer connections; in memory only, lost on reload.
import type { SerialPortLike } from './webSerialTypes';

export interface PrintTransportState {
  agentAvailable: boolean;
  agentConnected: boolean;
  nativeConnected: boolean;
  openSerialPort: SerialPortLike | null;
  serialPortsById: Map<string, SerialPortLike>;
  pendingPermissionRequest: { bridge: object; outcome: Promise<void> } | null;
}

function emptyState(): PrintTransportState {
  return {
    agentAvailable: false,
    agentConnected: false,
    nativeConnected: false,
    openSerialPort: null,
    serialPortsById: new Map(),
    pendingPermissionRequest: null,
  };
}

export const printTransportState: PrintTransportState = emptyState();

/** Back to the state of a fresh page (tests, and nothing else). */
export function resetPrintTransportState(): void {
  Object.assign(printTransportState, emptyState());
}
