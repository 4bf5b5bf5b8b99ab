import { describe, expect, it } from 'vitest';
import { buildReturnLink, parseCallbackLink } from './callbackLink';

const TOKEN = 'tok.en+/=';
const STATE = '0b7d6f7e-8c3a-4f0e-9a63-2d3c1f6b9a10';
const query = new URLSearchParams({ token: TOKEN, state: STATE }).toString();

describe('parseCallbackLink', () => {
  it.each([
    ['the plain link', `lumaro://oauth/callback?${query}`],
    ['blanks around it', `  lumaro://oauth/callback?${query}\n`],
    ['an empty host and the two parts joined by two slashes', `lumaro:oauth//callback?${query}`],
    ['an empty host, a leading slash and doubled slashes', `lumaro:///oauth//callback?${query}`],
    ['doubled slashes after the host', `lumaro://oauth//callback?${query}`],
    ['the bare text beginning oauth/callback', `oauth/callback?${query}`],
    ['the Android intent form', `intent://oauth/callback?${query}#Intent;scheme=lumaro;package=studio.tesk.lumaro;end`],
    ['the intent form in other cases, without a scheme entry', `INTENT://oauth/callback?${query}#intent;package=studio.tesk.lumaro;end`],
    ['parameters with blanks around them', `lumaro://oauth/callback?token=%20${encodeURIComponent(TOKEN)}%20&state=${STATE}%20`],
  ])('reads %s', (_name, text) => {
    expect(parseCallbackLink(text)).toEqual({ token: TOKEN, state: STATE });
  });

  it.each([
    ['a missing token', `lumaro://oauth/callback?state=${STATE}`],
    ['a blank token', `lumaro://oauth/callback?token=%20%20&state=${STATE}`],
    ['a missing state', `lumaro://oauth/callback?token=abc`],
    ['a blank state', `lumaro://oauth/callback?token=abc&state=`],
    ['an https address', `https://oauth/callback?${query}`],
    ['an https address of the web edition', `https://toko.example/oauth/callback?${query}`],
    ['another host', `lumaro://print-report?${query}`],
    ['another path', `lumaro://oauth/callbacks?${query}`],
    ['a deeper path', `lumaro://oauth/callback/more?${query}`],
    ['an intent form naming another scheme', `intent://oauth/callback?${query}#Intent;scheme=other;end`],
    ['another scheme', `cursor://oauth/callback?${query}`],
    ['an empty text', ''],
    ['text that is no address', 'oauth callback token state'],
  ])('refuses %s', (_name, text) => {
    expect(parseCallbackLink(text)).toBeNull();
  });
});

describe('buildReturnLink', () => {
  it('builds the lumaro link with token then state, form-encoded, which reads back', () => {
    const link = buildReturnLink(TOKEN, STATE, 'Mozilla/5.0 (X11; Linux x86_64)');
    expect(link).toBe(`lumaro://oauth/callback?token=tok.en%2B%2F%3D&state=${STATE}`);
    expect(parseCallbackLink(link)).toEqual({ token: TOKEN, state: STATE });
  });

  it("builds the intent form on a phone's browser, which reads back", () => {
    const link = buildReturnLink(TOKEN, STATE, 'Mozilla/5.0 (Linux; ANDROID 14; Pixel 8)');
    expect(link).toBe(`intent://oauth/callback?token=tok.en%2B%2F%3D&state=${STATE}#Intent;scheme=lumaro;package=studio.tesk.lumaro;end`);
    expect(parseCallbackLink(link)).toEqual({ token: TOKEN, state: STATE });
  });
});
