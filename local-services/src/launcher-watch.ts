// npm, the shell it starts and tsx do not pass every signal on: killing npm leaves this process running.
// Watch the launcher processes above us (up to npm) and report when one of them has gone.
import { readFileSync } from 'node:fs';

const MAX_LEVELS = 4;

function parentOf(pid: number): number | null {
  try {
    // The command name in /proc/<pid>/stat is in parentheses and may hold spaces.
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return null;
  }
}

function commandLine(pid: number): string {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' ');
  } catch {
    return '';
  }
}

export function launcherChain(): number[] {
  const chain: number[] = [];
  let pid: number | null = process.ppid;
  for (let level = 0; level < MAX_LEVELS && pid && pid > 1; level++) {
    chain.push(pid);
    if (/\bnpm\b|npm-cli/.test(commandLine(pid))) return chain;
    pid = parentOf(pid);
  }
  // Not started by npm: only the direct parent counts.
  return chain.slice(0, 1);
}

export function isGone(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return false;
  } catch (error) {
    return (error as NodeJS.ErrnoException).code === 'ESRCH';
  }
}
