// One test's private desktop: its own X server (Xvfb picks a free display), session bus, Secret
// Service (gnome-keyring, its login collection unlocked) and fresh XDG folders. Everything the
// window test needs to run the real executable without touching the machine's own session.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { logTo, waitFor } from './processes';
import { SCREEN_FILE } from './screenCapture';

// Reads a credential entry from the session's Secret Service the way the window stores it.
export const SECRET_ENTRY =
  process.env.LUMARO_SECRET_ENTRY ?? fileURLToPath(new URL('../../../build-test/tests/secret_entry', import.meta.url));
const SECRET_MISSING = 1;

const SCREEN = '1600x1200x24';
// Generous: on a loaded machine Xvfb (which compiles its keymap first) has taken over 10 s to report its display.
const START_TIMEOUT_MS = 30_000;
// An empty password would make the keyring ask for one on screen.
const KEYRING_PASSWORD = 'window-test-password';

function firstLine(child: ChildProcess, stream: NodeJS.ReadableStream, what: string): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start within ${START_TIMEOUT_MS} ms`)), START_TIMEOUT_MS);
    stream.on('data', (chunk) => {
      text += chunk;
      const end = text.indexOf('\n');
      if (end >= 0) {
        clearTimeout(timer);
        resolve(text.slice(0, end).trim());
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with code ${code}`));
    });
  });
}

function stopped(child: ChildProcess | null): Promise<void> {
  return new Promise((resolve) => {
    if (!child || child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

export class DesktopSession {
  // The environment for every process of the test: display, bus, folders.
  readonly env: NodeJS.ProcessEnv;
  private readonly children: ChildProcess[] = [];

  private constructor(
    readonly home: string,
    readonly logDir: string,
  ) {
    this.env = {};
  }

  // `logDir` keeps the session's own logs (the X server's, the keyring's) for the test's report.
  static async start(logDir: string): Promise<DesktopSession> {
    // Short, because the bus and keyring sockets live under it.
    const session = new DesktopSession(mkdtempSync(join(tmpdir(), 'lumaro-window-')), logDir);
    try {
      await session.boot();
      return session;
    } catch (error) {
      await session.stop();
      throw error;
    }
  }

  private async boot() {
    const folder = (name: string, mode = 0o755) => {
      const path = join(this.home, name);
      mkdirSync(path, { recursive: true, mode });
      return path;
    };
    // Compositing stays on, as on a user's machine: without it an idle page presents no new frame,
    // and the driver's screenshot waits for one.
    Object.assign(this.env, {
      PATH: process.env.PATH,
      LANG: process.env.LANG ?? 'C.UTF-8',
      HOME: folder('home'),
      XDG_RUNTIME_DIR: folder('runtime', 0o700),
      XDG_DATA_HOME: folder('data'),
      XDG_CACHE_HOME: folder('cache'),
      XDG_CONFIG_HOME: folder('config'),
      XDG_DOWNLOAD_DIR: folder('downloads'),
      NO_AT_BRIDGE: '1',
      // navigator.onLine follows GLib's network monitor, offline on a machine with no default route; the
      // services are on the loopback, so the plain monitor (always online) stands in for it.
      GIO_USE_NETWORK_MONITOR: 'base',
    });

    // The framebuffer in a file: a failing test keeps the whole screen, not only the window's page.
    const screen = folder('screen');
    const xvfb = this.spawn('xvfb', 'Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-fbdir', screen, '-nolisten', 'tcp', '-noreset'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    this.env.DISPLAY = `:${await firstLine(xvfb, xvfb.stdio[3] as NodeJS.ReadableStream, 'Xvfb')}`;

    const bus = this.spawn('dbus', 'dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    this.env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus, bus.stdout!, 'the session bus');

    // Its debug messages tell a prompt or a locked collection apart from a daemon that does not answer.
    const keyring = this.spawn('keyring', 'gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
      stdio: ['pipe', 'pipe', 'pipe'],
      env: { G_MESSAGES_DEBUG: 'all' },
    });
    keyring.stdin!.end(KEYRING_PASSWORD);
    await waitFor(() => this.hasBusName('org.freedesktop.secrets'), START_TIMEOUT_MS, 'the Secret Service');
    // The daemon answers before it has set up the login collection that stores go to.
    await waitFor(() => this.defaultCollectionReady(), START_TIMEOUT_MS, "the keyring's login collection");
  }

  // The file that holds what the X server shows now.
  get screenFile(): string {
    return join(this.home, 'screen', SCREEN_FILE);
  }

  // A process that lives as long as the session; its output goes to the session's logs.
  spawn(name: string, command: string, args: string[], options: Parameters<typeof spawn>[2] & object): ChildProcess {
    const child = spawn(command, args, { ...options, env: { ...this.env, ...options.env } });
    logTo(child, join(this.logDir, `${name}.log`));
    this.children.push(child);
    return child;
  }

  private gdbus(...args: string[]): string {
    const answer = spawnSync('gdbus', ['call', '--session', ...args], { env: this.env, encoding: 'utf8' });
    return answer.status === 0 ? answer.stdout : '';
  }

  private hasBusName(name: string): boolean {
    return this.gdbus(
      '--dest',
      'org.freedesktop.DBus',
      '--object-path',
      '/org/freedesktop/DBus',
      '--method',
      'org.freedesktop.DBus.NameHasOwner',
      name,
    ).includes('true');
  }

  private defaultCollectionReady(): boolean {
    return this.gdbus(
      '--dest',
      'org.freedesktop.secrets',
      '--object-path',
      '/org/freedesktop/secrets',
      '--method',
      'org.freedesktop.Secret.Service.ReadAlias',
      'default',
    ).includes('/collection/');
  }

  // The value the Secret Service keeps for one of the application's credential entries.
  secret(entry: string): string | null {
    const answer = spawnSync(SECRET_ENTRY, [entry], { env: this.env, encoding: 'utf8' });
    if (answer.status === 0) return answer.stdout;
    if (answer.status === SECRET_MISSING) return null;
    throw new Error(`reading ${entry} from the Secret Service failed: ${answer.error?.message ?? answer.stderr}`);
  }

  async stop(): Promise<void> {
    for (const child of [...this.children].reverse()) await stopped(child);
    this.endStragglers();
    rmSync(this.home, { recursive: true, force: true });
  }

  // Processes that the bus or the window started and that outlive them (the accessibility bus,
  // web processes of a window that was killed) carry this session's runtime folder.
  private endStragglers() {
    const mark = `XDG_RUNTIME_DIR=${this.env.XDG_RUNTIME_DIR}\0`;
    for (const entry of readdirSync('/proc')) {
      if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
      try {
        if (readFileSync(join('/proc', entry, 'environ'), 'latin1').includes(mark)) process.kill(Number(entry), 'SIGKILL');
      } catch {
        // gone meanwhile, or not ours to read
      }
    }
  }
}
