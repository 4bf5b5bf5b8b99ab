// The desktop edition for the benchmarks: the test build in its real WebKitGTK window, on a private desktop,
// signed in through its form (the real-window layer of e2e/window/support), on one of its pages.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The window layer is TypeScript; tsx loads it.
async function windowLayer() {
  const { tsImport } = await import('tsx/esm/api');
  const load = (path) => tsImport(new URL(path, import.meta.url).href, import.meta.url);
  const [{ DesktopApp }, { DesktopSession }, { signIn }] = await Promise.all([
    load('../window/support/desktopApp.ts'),
    load('../window/support/desktopSession.ts'),
    load('../window/support/fixtures.ts'),
  ]);
  return { DesktopApp, DesktopSession, signIn };
}

// `account` is a seeded user with its role; answers the driven window, a page call and the closing of both.
export async function openDesktopWindow(account, path) {
  const { DesktopApp, DesktopSession, signIn } = await windowLayer();
  const logs = mkdtempSync(join(tmpdir(), 'lumaro-bench-window-'));
  const session = await DesktopSession.start(logs);
  let app = null;
  const close = async () => {
    await app?.stop();
    await session.stop();
    rmSync(logs, { recursive: true, force: true });
  };
  try {
    app = await DesktopApp.start(session, {});
    await signIn(app, account);
    await app.open(path);
    const call = (fn, arg = {}) => app.run(`return (${fn.toString()})(arguments[0]);`, arg);
    return { app, call, close };
  } catch (error) {
    await close();
    throw error;
  }
}
