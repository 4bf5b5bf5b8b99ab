// Debian's Chromium as the benchmarks run the web edition in it: headless, without the GPU, sandbox or
// background traffic, trusting the stand-in services' certificate.
import { chromium } from 'playwright-core';

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.LUMARO_CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--ignore-certificate-errors',
    ],
  });
}
