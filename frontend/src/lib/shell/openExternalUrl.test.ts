// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternalUrl } from './openExternalUrl';
import type { ShellInterface } from './shellInterface';

const KEY_PAGE = 'https://platform.openai.com/api-keys';

function enterShell(openUrl: (url: string) => Promise<void>) {
  window.__LUMARO__ = { opener: { openUrl } } as unknown as ShellInterface;
}

afterEach(() => {
  delete window.__LUMARO__;
  vi.restoreAllMocks();
});

describe('openExternalUrl', () => {
  it('opens a new tab without opener and referrer on the web', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openExternalUrl(KEY_PAGE)).resolves.toBeUndefined();
    expect(open).toHaveBeenCalledWith(KEY_PAGE, '_blank', 'noopener,noreferrer');
  });

  it("goes through the shell's opener on the desktop, never window.open", async () => {
    const opened: string[] = [];
    enterShell(async (url) => void opened.push(url));
    const open = vi.spyOn(window, 'open');
    await openExternalUrl('cursor://anysphere.cursor-deeplink/mcp/install?name=lumaro');
    expect(opened).toEqual(['cursor://anysphere.cursor-deeplink/mcp/install?name=lumaro']);
    expect(open).not.toHaveBeenCalled();
  });

  it("fails with the shell's plain-text refusal as an Error", async () => {
    enterShell(() => Promise.reject(`Not allowed to open url ${KEY_PAGE}`));
    await expect(openExternalUrl(KEY_PAGE)).rejects.toThrow(new Error(`Not allowed to open url ${KEY_PAGE}`));
  });
});
