// The shell stand-in's printing commands answered by a real printing service: each command becomes the
// local agent's request the native command would have made of the printer worker.
import { CommandRejection, type ShellStandIn } from './shellStandIn';

interface AgentAnswer {
  ok: boolean;
  error?: string;
  printers?: unknown;
  printer?: unknown;
  connected?: boolean;
}

async function agent(agentUrl: string, path: string, body?: unknown): Promise<AgentAnswer> {
  const answer = await fetch(`${agentUrl}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await answer.json()) as AgentAnswer;
  if (!reply.ok) throw new CommandRejection(reply.error ?? `the agent answered ${answer.status}`);
  return reply;
}

export function forwardShellPrinting(shell: ShellStandIn, agentUrl: string): void {
  shell.handle('list_thermal_printers', async () => (await agent(agentUrl, '/v1/printers')).printers);
  shell.handle('thermal_status', async () => {
    const { ok, connected, printer } = await agent(agentUrl, '/v1/status');
    return { ok, connected, printer };
  });
  shell.handle('connect_thermal', async (args) => (await agent(agentUrl, '/v1/connect', args ?? {})).printer);
  shell.handle('disconnect_thermal', async () => {
    await agent(agentUrl, '/v1/disconnect', {});
    return null;
  });
  shell.handle('print_thermal', async (args) => {
    await agent(agentUrl, '/v1/print', args);
    return null;
  });
}
