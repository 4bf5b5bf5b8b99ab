// Starts the local stand-in services: npm start -w local-services -- [--seed-demo] [--test-control] [options]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { isGone, launcherChain } from './launcher-watch.js';
import { demoAccountsText } from './seed/demo.js';
import { startServices } from './services.js';

const PARENT_CHECK_MS = 1_000;
const packageRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const USAGE = `Options:
  --seed-demo            load the demo shop when the data folder has none
  --test-control         enable the test-control surface under /__control on the API
  --api-port N           shop API port (4322)
  --auth-port N          HTTPS sign-in service port (4323)
  --web-port N           web edition host port (4321)
  --web-https-port N     web edition host HTTPS port (4324)
  --data-dir DIR         data folder: database, certificate, secret (local-services/.data)
  --database FILE        SQLite file, or :memory: (DATA_DIR/lumaro.sqlite)
  --web-root DIR         built web application (frontend/dist)
  --origin URL           another origin allowed to call with credentials (repeatable)`;

function port(value: string | undefined, fallback: number): number {
  if (value === undefined) return fallback;
  const n = Number(value);
  if (!Number.isInteger(n) || n < 0 || n > 65535) throw new Error(`invalid port: ${value}`);
  return n;
}

async function main(): Promise<void> {
  const { values } = parseArgs({
    options: {
      'seed-demo': { type: 'boolean', default: false },
      'test-control': { type: 'boolean', default: false },
      'api-port': { type: 'string' },
      'auth-port': { type: 'string' },
      'web-port': { type: 'string' },
      'web-https-port': { type: 'string' },
      'data-dir': { type: 'string' },
      database: { type: 'string' },
      'web-root': { type: 'string' },
      origin: { type: 'string', multiple: true },
      help: { type: 'boolean', default: false },
    },
  });
  if (values.help) {
    console.log(USAGE);
    return;
  }
  const dataDir = path.resolve(values['data-dir'] ?? path.join(packageRoot, '.data'));
  const services = await startServices({
    apiPort: port(values['api-port'], 4322),
    authPort: port(values['auth-port'], 4323),
    webPort: port(values['web-port'], 4321),
    webHttpsPort: port(values['web-https-port'], 4324),
    dataDir,
    database: values.database ?? path.join(dataDir, 'lumaro.sqlite'),
    webRoot: path.resolve(values['web-root'] ?? path.join(packageRoot, '..', 'frontend', 'dist')),
    seedDemo: values['seed-demo'],
    testControl: values['test-control'],
    extraOrigins: values.origin,
  });
  const { urls } = services;
  console.log(`API:            ${urls.api}`);
  console.log(`Layanan masuk:  ${urls.authBase}`);
  console.log(`Web:            ${urls.web} dan ${urls.webHttps}`);
  if (values['test-control']) console.log(`Kontrol uji:    ${urls.api}/__control`);
  if (urls.aiProviders) console.log(`Penyedia AI uji: ${Object.values(urls.aiProviders).join(', ')}`);
  if (values['seed-demo']) {
    console.log(services.seededDemo ? 'Toko demo dimuat.' : 'Toko demo sudah ada.');
    console.log(demoAccountsText());
  }
  console.log('LUMARO_SERVICES_READY');

  const stop = (signal: string) => {
    console.log(`Berhenti (${signal}).`);
    void services.close().then(() => process.exit(0));
  };
  process.once('SIGINT', () => stop('SIGINT'));
  process.once('SIGTERM', () => stop('SIGTERM'));
  process.once('SIGHUP', () => stop('SIGHUP'));
  const launchers = launcherChain();
  setInterval(() => {
    if (launchers.some(isGone)) stop('peluncur berhenti');
  }, PARENT_CHECK_MS).unref();
}

main().catch((error) => {
  console.error(error instanceof Error ? error.message : error);
  process.exit(1);
});
