// Starts the stand-in services once for the window specs, as the browser suite does; the
// executable embeds the web build it was built with, so nothing is built here.
import { existsSync } from 'node:fs';
import { servicesAvailable, SERVICES_MISSING, startServices } from '../../support/services';
import { EXECUTABLE, WEBDRIVER } from './desktopApp';

export default async function globalSetup() {
  if (!existsSync(WEBDRIVER)) throw new Error(`${WEBDRIVER} is missing: install webkit2gtk-driver (scripts/setup.sh)`);
  if (!existsSync(EXECUTABLE)) {
    throw new Error(`${EXECUTABLE} is missing: build it with scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON`);
  }
  if (!servicesAvailable()) throw new Error(SERVICES_MISSING);
  const services = await startServices(['--database', ':memory:']);
  return () => services.stop();
}
