// Which base addresses an own key may be sent to: https only, no credentials, query or fragment, and after
// DNS resolution no private, loopback, link-local or otherwise non-public address (the stand-in must not
// become a way into the network it runs in). The address checked is the one connected to, so a second
// resolution cannot swap it.
import { lookup } from 'node:dns/promises';
import { BlockList, isIP } from 'node:net';
import { OwnKeyFailure } from './failures.js';

export interface ResolvedAddress {
  address: string;
  family: 4 | 6;
}

export type Resolve = (hostname: string) => Promise<ResolvedAddress[]>;

export interface ProviderTarget {
  url: URL;
  // The checked address to connect to; none for the stand-in's own fake providers.
  address: ResolvedAddress | null;
  // Extra trust for the fake providers' self-signed certificate.
  ca?: string | Buffer;
}

export interface FakeProviderAllowance {
  origin: string;
  ca: string | Buffer;
}

const NON_PUBLIC = new BlockList();
for (const [net, prefix] of [
  ['0.0.0.0', 8],
  ['10.0.0.0', 8],
  ['100.64.0.0', 10],
  ['127.0.0.0', 8],
  ['169.254.0.0', 16],
  ['172.16.0.0', 12],
  ['192.0.0.0', 24],
  ['192.0.2.0', 24],
  ['192.168.0.0', 16],
  ['198.18.0.0', 15],
  ['198.51.100.0', 24],
  ['203.0.113.0', 24],
  ['224.0.0.0', 4],
  ['240.0.0.0', 4],
] as const) {
  NON_PUBLIC.addSubnet(net, prefix, 'ipv4');
}
for (const [net, prefix] of [
  ['::', 128],
  ['::1', 128],
  ['64:ff9b:1::', 48],
  ['100::', 64],
  ['2001:db8::', 32],
  ['fc00::', 7],
  ['fe80::', 10],
  ['fec0::', 10],
  ['ff00::', 8],
] as const) {
  NON_PUBLIC.addSubnet(net, prefix, 'ipv6');
}

// An IPv4 address carried in IPv6 (::ffff:a.b.c.d, also written ::ffff:7f00:1) is judged as IPv4.
function embeddedIpv4(address: string): string | null {
  const match = /^::ffff:(?:0:)?(.+)$/i.exec(address);
  if (!match) return null;
  if (isIP(match[1]) === 4) return match[1];
  const hex = /^([0-9a-f]{1,4}):([0-9a-f]{1,4})$/i.exec(match[1]);
  if (!hex) return null;
  const [high, low] = [parseInt(hex[1], 16), parseInt(hex[2], 16)];
  return [high >> 8, high & 255, low >> 8, low & 255].join('.');
}

export function isPublicAddress(address: string): boolean {
  const bare = address.replace(/^\[|\]$/g, '');
  const family = isIP(bare);
  if (family === 0) return false;
  const v4 = family === 6 ? embeddedIpv4(bare) : bare;
  if (v4) return !NON_PUBLIC.check(v4, 'ipv4');
  return !NON_PUBLIC.check(bare, 'ipv6');
}

export const systemResolve: Resolve = async (hostname) =>
  (await lookup(hostname, { all: true, verbatim: true })).map(({ address, family }) => ({ address, family: family === 6 ? 6 : 4 }));

// The shape alone: what the page also checks before it sends.
export function parseBaseUrl(text: string): URL {
  const refuse = () => new OwnKeyFailure('invalid_base_url');
  let url: URL;
  try {
    url = new URL(text.trim());
  } catch {
    throw refuse();
  }
  if (url.protocol !== 'https:' || url.username !== '' || url.password !== '' || url.hostname === '') throw refuse();
  if (text.includes('?') || text.includes('#')) throw refuse();
  url.pathname = url.pathname.replace(/\/+$/, '');
  return url;
}

export async function resolveTarget(text: string, options: { resolve: Resolve; fakeProviders: FakeProviderAllowance | null }): Promise<ProviderTarget> {
  const url = parseBaseUrl(text);
  const fake = options.fakeProviders;
  if (fake && url.origin === new URL(fake.origin).origin) return { url, address: null, ca: fake.ca };

  const literal = url.hostname.replace(/^\[|\]$/g, '');
  let addresses: ResolvedAddress[];
  if (isIP(literal)) addresses = [{ address: literal, family: isIP(literal) === 6 ? 6 : 4 }];
  else {
    try {
      addresses = await options.resolve(url.hostname);
    } catch (error) {
      const code = (error as NodeJS.ErrnoException).code;
      // A name that does not exist is a wrong address; a resolver that cannot answer now is not.
      if (code === 'ENOTFOUND' || code === 'ENODATA') throw new OwnKeyFailure('invalid_base_url');
      throw new OwnKeyFailure(null, 503, `resolution failed (${code ?? 'unknown'})`);
    }
  }
  // Every address must be public: a name that also resolves inside could be pointed there next time.
  if (addresses.length === 0 || !addresses.every((a) => isPublicAddress(a.address))) throw new OwnKeyFailure('invalid_base_url');
  return { url, address: addresses[0] };
}
