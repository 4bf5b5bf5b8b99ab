// Best-effort calls of the shell's commands: an answer within the time limit, else none; never a failure.
import { shellInterface } from '@/lib/shell/shellInterface';

export const SHELL_COMMAND_LIMIT_MS = 2500;

// `undefined` stands for "no answer": no bridge, a failure, a rejection or the time limit.
export async function invokeShellCommand(
  command: string,
  args?: Record<string, unknown>,
  limitMs = SHELL_COMMAND_LIMIT_MS,
): Promise<unknown> {
  let call: Promise<unknown>;
  try {
    call = shellInterface().invoke(command, args);
  } catch {
    return undefined;
  }
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<undefined>((resolve) => {
    timer = setTimeout(() => resolve(undefined), limitMs);
  });
  try {
    return await Promise.race([call.catch(() => undefined), late]);
  } finally {
    clearTimeout(timer);
  }
}
