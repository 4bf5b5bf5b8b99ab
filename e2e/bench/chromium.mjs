// Debian's Chromium as the benchmarks run it: the web edition headless, without the GPU, sandbox or
// background traffic, trusting the stand-in services' certificate; a bench page of its own with less.
import { chromium } from 'playwright-core';

const executablePath = process.env.LUMARO_CHROMIUM ?? '/usr/bin/chromium';
const HEADLESS = ['--headless', '--no-sandbox', '--disable-gpu'];

export function launchChromium() {
  return chromium.launch({
    executablePath,
    args: [...HEADLESS, '--no-first-run', '--disable-background-networking', '--ignore-certificate-errors'],
  });
}

// For a page served by the benchmark itself; `args` are added.
export function launchBenchChromium(args = []) {
  return chromium.launch({ executablePath, args: [...HEADLESS, ...args] });
}
