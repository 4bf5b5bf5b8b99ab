// The shell's printing commands; rejections carry the native error text unchanged.
import { invokeShellCommand } from '@/lib/shell/shellInterface';
import type { ThermalPrinter } from '@/features/printing/types';

export interface ThermalStatus {
  ok: boolean;
  connected: boolean;
  printer: ThermalPrinter | null;
}

export interface PrintAgentStatus {
  listening: boolean | null;
  error: string | null;
}

export const listThermalPrinters = () => invokeShellCommand<ThermalPrinter[]>('list_thermal_printers');
export const thermalStatus = () => invokeShellCommand<ThermalStatus>('thermal_status');
export const connectThermal = (printerId: string) => invokeShellCommand<ThermalPrinter>('connect_thermal', { printerId });
export const disconnectThermal = () => invokeShellCommand<null>('disconnect_thermal');
export const printAgentStatus = () => invokeShellCommand<PrintAgentStatus>('print_agent_status');
export const printThermal = (printerId: string, bytes: Uint8Array) =>
  invokeShellCommand<null>('print_thermal', { printerId, data: Array.from(bytes) });
