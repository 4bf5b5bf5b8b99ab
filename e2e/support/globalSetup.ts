import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { DIST_DIR, startDistHost } from './distHost';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));

// Builds the web application (unless told the build is fresh) and hosts it for the run.
export default async function globalSetup() {
  if (process.env.LUMARO_E2E_SKIP_BUILD !== '1' || !existsSync(join(DIST_DIR, 'index.html'))) {
    execFileSync('npm', ['run', 'build', '-w', 'frontend'], { cwd: ROOT, stdio: 'inherit' });
  }
  const server = await startDistHost();
  return async () => {
    await new Promise<void>((resolve) => server.close(() => resolve()));
  };
}
