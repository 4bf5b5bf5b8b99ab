import { describe, expect, it } from 'vitest';
import { isPublicAddress, parseBaseUrl } from './address.js';

describe('isPublicAddress', () => {
  it.each(['93.184.216.34', '8.8.8.8', '172.32.0.1', '100.128.0.1', '2606:4700:4700::1111', '::ffff:8.8.8.8'])('lets %s through', (address) => {
    expect(isPublicAddress(address)).toBe(true);
  });

  it.each(['127.0.0.2', '10.255.0.1', '172.31.255.255', '192.168.1.1', '169.254.1.1', '100.64.0.1', '0.0.0.0', '224.0.0.1', '::1', '::', 'fe80::1', 'fc00::1', '::ffff:7f00:1', '::ffff:10.0.0.1', 'localhost'])(
    'refuses %s',
    (address) => {
      expect(isPublicAddress(address)).toBe(false);
    },
  );
});

describe('parseBaseUrl', () => {
  it('keeps a provider address and drops its trailing slashes', () => {
    expect(parseBaseUrl(' https://api.anthropic.com/v1/ ').toString()).toBe('https://api.anthropic.com/v1');
  });

  it.each(['https://api.x.com/v1?', 'https://api.x.com/v1#', 'https://:pw@api.x.com', 'ftp://api.x.com'])('refuses %s', (text) => {
    expect(() => parseBaseUrl(text)).toThrow(expect.objectContaining({ code: 'invalid_base_url' }));
  });
});
