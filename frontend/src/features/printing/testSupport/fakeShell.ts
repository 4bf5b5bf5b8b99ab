// A stand-in of the shell's command bridge: scripted answers, recorded calls.
import type { ShellInterface } from '@/lib/shell/shellInterface';

export type CommandAnswer = (args: unknown) => unknown;

export class CommandRejected {
  constructor(readonly value: unknown) {}
}

export interface FakeShell {
  calls: { command: string; args: unknown }[];
  answer(command: string, handler: CommandAnswer): void;
  commands(): string[];
}

export function installFakeShell(answers: Record<string, CommandAnswer> = {}): FakeShell {
  const handlers = new Map(Object.entries(answers));
  const calls: FakeShell['calls'] = [];
  const invoke = async (command: string, args?: unknown) => {
    calls.push({ command, args });
    const handler = handlers.get(command);
    if (!handler) throw `Command ${command} not found`;
    try {
      return (await handler(args)) ?? null;
    } catch (error) {
      // The shell rejects with the command's JSON value as it is: a plain string here.
      throw error instanceof CommandRejected ? error.value : error;
    }
  };
  window.__LUMARO__ = { invoke } as unknown as ShellInterface;
  return {
    calls,
    answer: (command, handler) => handlers.set(command, handler),
    commands: () => calls.map((call) => call.command),
  };
}

export function removeFakeShell(): void {
  delete window.__LUMARO__;
}
