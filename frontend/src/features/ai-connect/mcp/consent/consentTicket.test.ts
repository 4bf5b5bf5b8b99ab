import { describe, expect, it } from 'vitest';
import { decodeConsentTicket, isTicketExpired, ticketGrantsWrite } from './consentTicket';

const utf8Base64Url = (text: string) => {
  const bytes = new TextEncoder().encode(text);
  return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_');
};
const ticketOf = (value: unknown, unpadded = true) => {
  const segment = utf8Base64Url(JSON.stringify(value));
  return `${unpadded ? segment.replace(/=+$/, '') : segment}.c2lnbmF0dXJl`;
};
const NOW = Date.UTC(2026, 11, 17, 5, 0, 0);

describe('decodeConsentTicket', () => {
  it.each([
    ['without padding', ticketOf({ exp: NOW + 1, client_name: 'Claude', scope: 'lumaro:read' }), { exp: NOW + 1, client_name: 'Claude', scope: 'lumaro:read' }],
    ['with padding', ticketOf({ exp: NOW + 1 }, false), { exp: NOW + 1 }],
    ['a multi-byte name', ticketOf({ exp: 5, client_name: 'Toko Ñandú ☕ ü?>' }), { exp: 5, client_name: 'Toko Ñandú ☕ ü?>' }],
    ['one segment only', ticketOf({ exp: 7 }).split('.')[0], { exp: 7 }],
  ])('reads a ticket %s', (_what, ticket, expected) => {
    expect(decodeConsentTicket(ticket)).toEqual(expected);
  });

  it.each([
    ['no ticket', ''],
    ['garbage', '%%%.x'],
    ['not JSON', `${btoa('hello')}.x`],
    ['an array', ticketOf([1, 2])],
    ['a number', ticketOf(12)],
    ['no exp', ticketOf({ client_name: 'Claude' })],
    ['a text exp', ticketOf({ exp: '1999999999999' })],
    ['a null exp', ticketOf({ exp: null })],
    ['a non-text scope', ticketOf({ exp: 1, scope: ['lumaro:write'] })],
    ['a non-text client name', ticketOf({ exp: 1, client_name: 3 })],
    ['bytes that are not UTF-8', `${btoa('{"exp":1,"client_name":"\xff"}')}.x`],
  ])('gives none for %s', (_what, ticket) => {
    expect(decodeConsentTicket(ticket)).toBeNull();
  });

  it.each([
    ['later today', NOW + 60_000, false],
    ['just now', NOW - 1, true],
    ['zero', 0, true],
    ['in seconds', Math.floor((NOW + 600_000) / 1000), true],
  ])('an exp %s counts as expired: %s', (_what, exp, expired) => {
    expect(isTicketExpired(decodeConsentTicket(ticketOf({ exp })), NOW)).toBe(expired);
  });

  it.each([
    ['lumaro:read lumaro:write', true],
    ['lumaro:write', true],
    ['lumaro:read', false],
    ['lumaro:writer lumaro:read', false],
    ['lumaro:read,lumaro:write', false],
    [undefined, false],
  ])('the scope %s grants writes: %s', (scope, write) => {
    expect(ticketGrantsWrite({ exp: 1, ...(scope !== undefined ? { scope } : {}) })).toBe(write);
  });
});
