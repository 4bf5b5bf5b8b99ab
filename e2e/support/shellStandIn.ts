// Browser stand-in of the desktop shell's script interface, injected before any module of the page.
// Its state (commands, opened URLs, current deep link) lives in the test process and survives reloads.
import type { BrowserContext, Page } from '@playwright/test';

export const SHELL_VERSION = '0.1.25';
export const SHELL_USER_AGENT_TOKEN = `LumaroShell/${SHELL_VERSION}`;

const BINDING = '__lumaroShellStandIn';
const EVENT_DISPATCH = '__lumaroShellStandInEmit';
export const DEEP_LINK_EVENT = 'deep-link://new-url';

export type CommandArgs = Record<string, unknown> | { bytes: number[] } | undefined;
export type CommandHandler = (args: CommandArgs) => unknown | Promise<unknown>;

interface CommandReply {
  ok: boolean;
  value: unknown;
}

export class CommandRejection {
  constructor(readonly value: unknown) {}
}

// URL scope of the opener: its default list (mailto, tel, http, https).
const OPENER_SCOPE = [/^mailto:/i, /^tel:/i, /^http:\/\//i, /^https:\/\//i];

// Entries of the protected credential storage that the credential commands accept.
export const CREDENTIAL_ENTRIES = ['lumaro.session.token', 'lumaro.native.accounts.v1'];
// The shell's rejection when the Secret Service refuses a write.
export const SECRET_SERVICE_REFUSAL = 'Penyimpanan kredensial sistem tidak tersedia: Prompt dismissed';

export class ShellStandIn {
  readonly openedUrls: string[] = [];
  // The protected credential storage, kept here in the test process as the system keeps it.
  readonly credentials = new Map<string, string>();
  readonly calls: { command: string; args: CommandArgs }[] = [];
  currentDeepLink: string[] | null = null;
  private readonly handlers = new Map<string, CommandHandler>();

  constructor() {
    this.handle('app.version', () => SHELL_VERSION);
    this.handle('event.listen', () => null);
    this.handle('event.unlisten', () => null);
    this.handle('deep_link.get_current', () => this.currentDeepLink);
    this.handle('credentials.get', (args) => this.credentials.get(this.credentialName('credentials.get', args)) ?? null);
    this.handle('credentials.set', (args) => {
      const name = this.credentialName('credentials.set', args);
      const value = (args as { value?: unknown }).value;
      if (typeof value !== 'string') throw new CommandRejection('Argumen perintah credentials.set tidak valid.');
      this.credentials.set(name, value);
      return null;
    });
    this.handle('credentials.delete', (args) => {
      this.credentials.delete(this.credentialName('credentials.delete', args));
      return null;
    });
    this.handle('opener.open_url', (args) => {
      const url = String((args as { url?: unknown } | undefined)?.url ?? '');
      if (!OPENER_SCOPE.some((pattern) => pattern.test(url))) throw new CommandRejection(`Not allowed to open url ${url}`);
      this.openedUrls.push(url);
      return null;
    });
  }

  private credentialName(command: string, args: CommandArgs): string {
    const name = (args as { name?: unknown } | undefined)?.name;
    if (typeof name !== 'string') throw new CommandRejection(`Argumen perintah ${command} tidak valid.`);
    if (!CREDENTIAL_ENTRIES.includes(name)) throw new CommandRejection(`Entri kredensial ${name} tidak dikenal.`);
    return name;
  }

  // A protected storage that refuses to keep `entries` (a keyring prompt cancelled, no Secret Service), as the
  // shell rejects: with its text. Reads and removals, and writes of other entries, go on as before.
  refuseCredentialWrites(entries: readonly string[] = CREDENTIAL_ENTRIES, reason = SECRET_SERVICE_REFUSAL): void {
    const keep = this.handlers.get('credentials.set');
    this.handle('credentials.set', (args) => {
      const name = (args as { name?: unknown } | undefined)?.name;
      if (typeof name === 'string' && entries.includes(name)) throw new CommandRejection(reason);
      return keep?.(args);
    });
  }

  // Answers `command`; a handler that throws CommandRejection makes the call reject with its value.
  handle(command: string, handler: CommandHandler): void {
    this.handlers.set(command, handler);
  }

  async install(context: BrowserContext): Promise<void> {
    await context.exposeBinding(BINDING, async (_source, command: string, args: CommandArgs): Promise<CommandReply> => {
      this.calls.push({ command, args });
      const handler = this.handlers.get(command);
      if (!handler) return { ok: false, value: `Command ${command} not found` };
      try {
        return { ok: true, value: (await handler(args)) ?? null };
      } catch (error) {
        return { ok: false, value: error instanceof CommandRejection ? error.value : String(error) };
      }
    });
    await context.addInitScript(installInPage, {
      binding: BINDING,
      dispatch: EVENT_DISPATCH,
      deepLinkEvent: DEEP_LINK_EVENT,
      version: SHELL_VERSION,
    });
  }

  // Delivers an event to the page's listeners, as the shell does.
  async emit(page: Page, event: string, payload: unknown): Promise<void> {
    await page.evaluate(
      ([name, value, dispatch]) => (window as never as Record<string, (n: unknown, v: unknown) => void>)[dispatch as string](name, value),
      [event, payload, EVENT_DISPATCH] as const,
    );
  }

  async openDeepLink(page: Page, urls: string[]): Promise<void> {
    this.currentDeepLink = urls;
    await this.emit(page, DEEP_LINK_EVENT, urls);
  }
}

// Runs inside the page before its own scripts.
function installInPage(settings: { binding: string; dispatch: string; deepLinkEvent: string; version: string }) {
  type Handler = (payload: unknown) => void;
  const scope = window as unknown as Record<string, unknown>;
  const call = scope[settings.binding] as (command: string, args: unknown) => Promise<{ ok: boolean; value: unknown }>;
  const listeners = new Map<string, Set<Handler>>();

  async function invoke(command: string, args?: unknown): Promise<unknown> {
    let payload = args;
    if (args instanceof ArrayBuffer) payload = { bytes: Array.from(new Uint8Array(args)) };
    else if (args instanceof Uint8Array) payload = { bytes: Array.from(args) };
    const reply = await call(command, payload);
    if (!reply.ok) throw reply.value;
    return reply.value;
  }

  async function listen(event: string, handler: Handler): Promise<() => void> {
    await invoke('event.listen', { event });
    const set = listeners.get(event) ?? new Set<Handler>();
    set.add(handler);
    listeners.set(event, set);
    return () => {
      set.delete(handler);
      void invoke('event.unlisten', { event }).catch(() => {});
    };
  }

  scope[settings.dispatch] = (event: string, payload: unknown) => {
    for (const handler of listeners.get(event) ?? []) handler(payload);
  };
  scope.__LUMARO_DESKTOP__ = true;
  scope.__LUMARO__ = Object.freeze({
    invoke,
    listen,
    app: { getVersion: () => invoke('app.version') as Promise<string> },
    deepLink: {
      getCurrent: () => invoke('deep_link.get_current'),
      onOpenUrl: (handler: (urls: string[]) => void) => listen(settings.deepLinkEvent, handler as Handler),
    },
    opener: { openUrl: (url: string) => invoke('opener.open_url', { url }).then(() => undefined) },
  });
}
