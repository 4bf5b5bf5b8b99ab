import { test as base, expect } from '@playwright/test';
import { SHELL_USER_AGENT_TOKEN, ShellStandIn } from './shellStandIn';

export type Edition = 'web' | 'shell';

export interface EditionOptions {
  edition: Edition;
}

const SHELL_USER_AGENT = `Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) ${SHELL_USER_AGENT_TOKEN}`;

// Every spec runs in both editions; in the shell edition the stand-in of the shell is in place.
export const test = base.extend<EditionOptions & { shell: ShellStandIn | null }>({
  edition: ['web', { option: true }],
  userAgent: async ({ edition, userAgent }, use) => {
    await use(edition === 'shell' ? SHELL_USER_AGENT : userAgent);
  },
  shell: [
    async ({ edition, context }, use) => {
      if (edition !== 'shell') {
        await use(null);
        return;
      }
      const standIn = new ShellStandIn();
      await standIn.install(context);
      await use(standIn);
    },
    { auto: true },
  ],
});

export { expect };
