// Typed access to the desktop shell's script interface (`window.__LUMARO__`).
export type Unlisten = () => void;

export interface ShellInterface {
  invoke(command: string, args?: Record<string, unknown> | Uint8Array | ArrayBuffer): Promise<unknown>;
  listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten>;
  app: { getVersion(): Promise<string> };
  deepLink: {
    getCurrent(): Promise<string[] | null>;
    onOpenUrl(handler: (urls: string[]) => void): Promise<Unlisten>;
  };
  opener: { openUrl(url: string): Promise<void> };
}

export const SHELL_UNAVAILABLE = 'Shell interface is not available';

declare global {
  interface Window {
    __LUMARO__?: ShellInterface;
  }
}

export function shellInterface(): ShellInterface {
  const shell = typeof window === 'undefined' ? undefined : window.__LUMARO__;
  if (!shell) throw new Error(SHELL_UNAVAILABLE);
  return shell;
}

export function invokeShell<T = unknown>(command: string, args?: Record<string, unknown> | Uint8Array | ArrayBuffer): Promise<T> {
  try {
    return shellInterface().invoke(command, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}

// Rejections of the shell carry the text to show as a plain value; pages expect errors.
export async function invokeShellCommand<T = unknown>(
  command: string,
  args?: Record<string, unknown> | Uint8Array | ArrayBuffer,
): Promise<T> {
  try {
    return await invokeShell<T>(command, args);
  } catch (reason) {
    if (reason instanceof Error) throw reason;
    throw new Error(typeof reason === 'string' ? reason : JSON.stringify(reason));
  }
}
