// The desktop shell's printing commands: the printing service of the application holds the port.
import { pickPrinter } from '@/features/printing/printerChoice/pickPrinter';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { connectThermal, disconnectThermal, listThermalPrinters, printThermal, thermalStatus } from './desktopCommands';
import type { PrintTransport } from './printTransport';
import { hasShellCommandBridge } from './transportKind';
import { printTransportState } from './transportState';

export const desktopTransport: PrintTransport = {
  kind: 'desktop',

  // The service's own status decides the belief; a failure of that second command leaves the listing standing.
  async list() {
    const printers = await listThermalPrinters();
    try {
      printTransportState.nativeConnected = (await thermalStatus()).connected === true;
    } catch {
      // the listing stands without the status
    }
    return printers;
  },

  // Among several printers only an explicit choice connects.
  async connect(chosen) {
    const printers = await listThermalPrinters();
    const picked = pickPrinter(printers, chosen, { requireExplicitPick: true });
    if (picked) {
      const connected = await connectThermal(picked.id);
      printTransportState.nativeConnected = true;
      savePreferredPrinter(connected);
    }
    return printers;
  },

  async disconnect() {
    if (!hasShellCommandBridge()) return;
    try {
      await disconnectThermal();
    } catch {
      // the printing service closes its port on the next connect anyway
    }
  },

  // No time limit of its own: the command waits at most as long as the service lets it.
  async print(printer, bytes) {
    await printThermal(printer.id, bytes);
    printTransportState.nativeConnected = true;
  },

  status: () => printTransportState.nativeConnected,
};
