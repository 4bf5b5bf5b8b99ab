// The web host's security headers: the page's content policy (built from the origins the application
// talks to and the hashes of the index's inline scripts), no type sniffing, no referrer to other sites,
// and HTTPS only once the HTTPS origin was seen.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export interface PolicyOrigins {
  api: string;
  auth: string;
  // The local print agent, under both loopback names.
  printAgent: string[];
  // The web-font service's style sheets and files; none when the fonts are the application's own.
  fonts: string[];
}

// A year, as the HTTPS host of the real web edition is meant to stay HTTPS.
export const HSTS_VALUE = 'max-age=31536000';

const INLINE_SCRIPT = /<script(?![^>]*\bsrc=)[^>]*>([\s\S]*?)<\/script>/gi;

// Hashes of the inline scripts of an index document, so they run without allowing inline script at all.
export function inlineScriptHashes(html: string): string[] {
  return [...html.matchAll(INLINE_SCRIPT)].map((match) => `'sha256-${createHash('sha256').update(match[1], 'utf8').digest('base64')}'`);
}

export function contentSecurityPolicy(origins: PolicyOrigins, scriptHashes: string[]): string {
  const directives: [string, string[]][] = [
    ['default-src', ["'self'"]],
    ['script-src', ["'self'", ...scriptHashes]],
    // Components and the receipt preview set styles inline; a style cannot run script.
    ['style-src', ["'self'", "'unsafe-inline'", ...origins.fonts]],
    ['font-src', ["'self'", 'data:', ...origins.fonts]],
    // Product photos and store logos are addresses the shop entered, or pictures picked on the device.
    ['img-src', ["'self'", 'data:', 'blob:', 'https:', origins.api]],
    ['connect-src', ["'self'", origins.api, origins.auth, ...origins.printAgent]],
    ['frame-ancestors', ["'none'"]],
    ['base-uri', ["'self'"]],
    ['form-action', ["'self'", origins.auth]],
    ['object-src', ["'none'"]],
  ];
  return directives.map(([name, values]) => `${name} ${[...new Set(values)].join(' ')}`).join('; ');
}

export function securityHeaders(policy: string, https: boolean): Record<string, string> {
  return {
    'Content-Security-Policy': policy,
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'strict-origin-when-cross-origin',
    ...(https ? { 'Strict-Transport-Security': HSTS_VALUE } : {}),
  };
}

interface BuildSettings {
  printAgentAddress: string;
  fontsBase?: string;
}

const SETTINGS_FILE = process.env.LUMARO_BUILD_SETTINGS ?? fileURLToPath(new URL('../../../build-settings.json', import.meta.url));
// The style sheets of this service load their font files from a second origin.
const GOOGLE_FONTS = { sheets: 'fonts.googleapis.com', files: 'https://fonts.gstatic.com' };

// The print agent's and the fonts' origins, from the build settings the application was built with.
export function builtInOrigins(settingsFile = SETTINGS_FILE): Pick<PolicyOrigins, 'printAgent' | 'fonts'> {
  const settings = JSON.parse(readFileSync(settingsFile, 'utf8')) as BuildSettings;
  const port = settings.printAgentAddress.split(':').pop();
  const fontsBase = (settings.fontsBase ?? '').trim();
  const fonts = fontsBase ? [new URL(fontsBase).origin] : [];
  if (fontsBase && new URL(fontsBase).host === GOOGLE_FONTS.sheets) fonts.push(GOOGLE_FONTS.files);
  return { printAgent: [`http://${settings.printAgentAddress}`, `http://localhost:${port}`], fonts };
}
