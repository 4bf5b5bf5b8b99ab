// The printing service of a test build run on its own (the real printer worker and HTTP agent) with a
// pseudo-terminal as its only printer; the printer's end keeps every byte that arrives in a file.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { connect } from 'node:net';
import { fileURLToPath } from 'node:url';
import { PRINT_AGENT_ORIGIN } from './printAgent';

export const PRINT_SERVICE_HOST =
  process.env.LUMARO_PRINT_SERVICE_HOST ?? fileURLToPath(new URL('../../build-test/tests/print_service_host', import.meta.url));
const AGENT_PORT = Number(new URL(PRINT_AGENT_ORIGIN).port);
// Generous: python and the service host start slowly on a loaded machine.
const START_TIMEOUT_MS = 30_000;

// Opens a pseudo-terminal, prints the port's path, appends what the port receives to argv[1], and
// ends when its standard input closes. The port's own end stays open so the far end never hangs up.
const PTY_PRINTER = `
import os, pty, select, sys, tty
master, port = pty.openpty()
tty.setraw(port)
print(os.ttyname(port), flush=True)
with open(sys.argv[1], 'wb', buffering=0) as out:
    while True:
        ready, _, _ = select.select([master, sys.stdin], [], [])
        if master in ready:
            out.write(os.read(master, 65536))
        if sys.stdin in ready and not os.read(sys.stdin.fileno(), 256):
            break
`;

export function agentPortTaken(port = AGENT_PORT): Promise<boolean> {
  return new Promise((resolve) => {
    const socket = connect({ port, host: '127.0.0.1' });
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

// Specs of one run take turns on the agent's fixed address: waits a while for it to be free.
export async function agentPortFreed(timeoutMs = 30_000): Promise<boolean> {
  const deadline = Date.now() + timeoutMs;
  while (await agentPortTaken()) {
    if (Date.now() > deadline) return false;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  return true;
}

function firstLine(child: ChildProcess, what: string): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = '';
    let errors = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start within ${START_TIMEOUT_MS} ms`)), START_TIMEOUT_MS);
    child.stderr?.on('data', (chunk) => (errors += chunk));
    child.stdout!.on('data', (chunk) => {
      text += chunk;
      const end = text.indexOf('\n');
      if (end >= 0) {
        clearTimeout(timer);
        resolve(text.slice(0, end).trim());
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with code ${code}: ${errors.trim()}`));
    });
  });
}

export interface PtyPrinter {
  // The port's device path, for LUMARO_TEST_PORTS.
  printerPath: string;
  received(): Buffer;
  stop(): Promise<void>;
}

export interface PrintRoad extends PtyPrinter {
  // The agent's address (the fixed one unless another port was asked for).
  agentUrl: string;
}

function ended(child: ChildProcess): Promise<void> {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.stdin?.end();
  });
}

// The printer alone: a pseudo-terminal whose far end keeps every byte in `capturePath`.
export async function startPtyPrinter(capturePath: string): Promise<PtyPrinter> {
  const printer = spawn('python3', ['-c', PTY_PRINTER, capturePath], { stdio: ['pipe', 'pipe', 'pipe'] });
  try {
    const printerPath = await firstLine(printer, 'the pseudo-terminal printer');
    return {
      printerPath,
      received: () => (existsSync(capturePath) ? readFileSync(capturePath) : Buffer.alloc(0)),
      stop: () => ended(printer),
    };
  } catch (error) {
    printer.kill('SIGTERM');
    throw error;
  }
}

// The port list entry of the test build that names the printer a USB receipt printer.
export function testPortsFor(printer: PtyPrinter): string {
  return `${printer.printerPath}|usb|0416|5011|SN01|Lumaro|POS-58`;
}

// `port` 0 lets the agent take any free port (for a road driven from the test process, not the page).
export async function startPrintRoad(capturePath: string, port = AGENT_PORT): Promise<PrintRoad> {
  const printer = await startPtyPrinter(capturePath);
  let host: ChildProcess | null = null;
  try {
    host = spawn(PRINT_SERVICE_HOST, [String(port)], {
      stdio: ['pipe', 'pipe', 'pipe'],
      env: { ...process.env, LUMARO_TEST_PORTS: testPortsFor(printer) },
    });
    const ready = await firstLine(host, 'the printing service');
    const bound = /^port (\d+)$/.exec(ready);
    if (!bound || (port !== 0 && Number(bound[1]) !== port)) throw new Error(`the printing service said "${ready}"`);
    const running = host;
    return {
      ...printer,
      agentUrl: `http://127.0.0.1:${bound[1]}`,
      stop: async () => void (await Promise.all([ended(running), printer.stop()])),
    };
  } catch (error) {
    host?.kill('SIGTERM');
    await printer.stop();
    throw error;
  }
}
