// Gives each test a fresh page: no bridges, no serial, empty storage and transport state.
import { vi } from 'vitest';
import { resetPrintTransportState } from '@/features/printing/transports/transportState';
import { stubAgentDown } from './fakeAgent';
import { removeFakeShell } from './fakeShell';
import { installFakeSerial } from './fakeSerial';

export function resetPrinting(): void {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  removeFakeShell();
  delete window.LumaroAndroidPrint;
  installFakeSerial(null);
  localStorage.clear();
  resetPrintTransportState();
  stubAgentDown();
}

export const printerA = { id: '/dev/ttyUSB0', name: 'Printer A', connection: 'USB' };
export const printerB = { id: '/dev/rfcomm0', name: 'Printer B', connection: 'Bluetooth' };
