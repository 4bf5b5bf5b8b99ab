import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { DIST_DIR, startDistHost } from './distHost';
import { servicesAvailable, startServices } from './services';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));

// Builds the web application (unless told the build is fresh), hosts it, and starts the stand-in services
// once for the whole run: their addresses are fixed (the shell edition's build holds them), so workers share
// them and every spec keeps to its own accounts and stores.
export default async function globalSetup() {
  if (process.env.LUMARO_E2E_SKIP_BUILD !== '1' || !existsSync(join(DIST_DIR, 'index.html'))) {
    execFileSync('npm', ['run', 'build', '-w', 'frontend'], { cwd: ROOT, stdio: 'inherit' });
  }
  const server = await startDistHost();
  const services = servicesAvailable() ? await startServices(['--database', ':memory:']) : null;
  return async () => {
    await services?.stop();
    await new Promise<void>((resolve) => server.close(() => resolve()));
  };
}
