// The transport of each kind, and the one that serves list, connect and print now.
import type { PrintTransportKind } from '@/features/printing/types';
import { agentTransport } from './agentTransport';
import { androidTransport } from './androidTransport';
import { desktopTransport } from './desktopTransport';
import type { PrintTransport } from './printTransport';
import { printTransportKind } from './transportKind';
import { webSerialTransport } from './webSerialTransport';

const TRANSPORT_OF_KIND: Readonly<Record<PrintTransportKind, PrintTransport>> = {
  android: androidTransport,
  desktop: desktopTransport,
  agent: agentTransport,
  browser: webSerialTransport,
};

/** Every transport, in the order a disconnect lets go of them. */
export const EVERY_TRANSPORT: readonly PrintTransport[] = [webSerialTransport, androidTransport, desktopTransport, agentTransport];

/** The transport of the first kind that applies (Android bridge, shell commands, local agent, browser). */
export function activeTransport(): PrintTransport {
  return TRANSPORT_OF_KIND[printTransportKind()];
}
