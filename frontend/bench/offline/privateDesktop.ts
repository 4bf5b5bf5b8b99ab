// What both bench engine kinds share: the browsers' paths and, for WebKitGTK, a private X server and session
// bus whose processes all carry one marked environment with their folders under one home.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

export const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
export const CHROMIUM = '/usr/bin/chromium';
export const START_TIMEOUT_MS = 15_000;

export function firstLine(stream: NodeJS.ReadableStream, child: ChildProcess, what: string): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start`)), START_TIMEOUT_MS);
    stream.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(text.slice(0, text.indexOf('\n')).trim());
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with code ${code}`));
    });
  });
}

export interface PrivateDesktop {
  env: NodeJS.ProcessEnv;
  // In the environment of every process of this desktop, so that those its children start are found too.
  mark: string;
  started(command: string, args: string[], stdio: ('ignore' | 'pipe')[]): ChildProcess;
  // Starts the X server and the session bus and puts their addresses into `env`.
  open(): Promise<void>;
  // Ends what `started` started, newest first, and gives them `graceMs` to go.
  endStarted(graceMs: number): Promise<void>;
}

export function privateDesktop(home: string): PrivateDesktop {
  const folder = (name: string) => {
    const dir = path.join(home, name);
    mkdirSync(dir, { recursive: true, mode: 0o700 });
    return dir;
  };
  const runtime = folder('runtime');
  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: folder('home'),
    XDG_RUNTIME_DIR: runtime,
    XDG_DATA_HOME: folder('data'),
    XDG_CACHE_HOME: folder('cache'),
    XDG_CONFIG_HOME: folder('config'),
    NO_AT_BRIDGE: '1',
    // navigator.onLine follows GLib's network monitor; the bench serves its page on the loopback.
    GIO_USE_NETWORK_MONITOR: 'base',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  const children: ChildProcess[] = [];
  const started = (command: string, args: string[], stdio: ('ignore' | 'pipe')[]) => {
    const child = spawn(command, args, { env, stdio });
    children.push(child);
    return child;
  };
  return {
    env,
    mark: `XDG_RUNTIME_DIR=${runtime}\0`,
    started,
    open: async () => {
      const xvfb = started(
        'Xvfb',
        ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
        ['ignore', 'ignore', 'ignore', 'pipe'],
      );
      env.DISPLAY = `:${await firstLine(xvfb.stdio[3] as NodeJS.ReadableStream, xvfb, 'Xvfb')}`;
      const bus = started('dbus-daemon', ['--session', '--nofork', '--print-address=1'], ['ignore', 'pipe', 'ignore']);
      env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus.stdout!, bus, 'the session bus');
    },
    endStarted: async (graceMs) => {
      for (const child of [...children].reverse()) if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await new Promise((resolve) => setTimeout(resolve, graceMs));
    },
  };
}
