// Stands in for Google's account pages: an authorisation page where the user names the Google account,
// and the code exchange, answered in-process for the sign-in service's OAuth client.
import { randomBytes, randomUUID } from 'node:crypto';
import type { OAuth2Tokens } from 'better-auth';

export const STAND_IN_GOOGLE_PATH = '/stand-in-google/authorize';
export const STAND_IN_GOOGLE_CLIENT_ID = 'lumaro-local';
const CODE_LIFETIME_MS = 5 * 60_000;

export interface GoogleProfile {
  [key: string]: unknown;
  id: string;
  email: string;
  name: string;
  emailVerified: boolean;
}

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);

export class GoogleStandIn {
  private codes = new Map<string, { profile: GoogleProfile; expires: number }>();
  private tokens = new Map<string, GoogleProfile>();

  constructor(private readonly callbackPrefix: string) {}

  // Only the sign-in service's own callback may receive a code.
  isAllowedRedirect(redirectUri: string | null): redirectUri is string {
    return !!redirectUri && redirectUri.startsWith(this.callbackPrefix);
  }

  page(query: URLSearchParams): { status: number; html: string } {
    const redirect = query.get('redirect_uri');
    if (query.get('client_id') !== STAND_IN_GOOGLE_CLIENT_ID || !this.isAllowedRedirect(redirect)) {
      return { status: 400, html: '<!doctype html><p>Permintaan login tidak valid.</p>' };
    }
    const hidden = ['redirect_uri', 'state']
      .map((name) => `<input type="hidden" name="${name}" value="${escapeHtml(query.get(name) ?? '')}">`)
      .join('');
    const html = `<!doctype html>
<html lang="id"><head><meta charset="utf-8"><title>Pilih akun Google</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>body{font-family:sans-serif;max-width:24rem;margin:4rem auto;padding:0 1rem}label{display:block;margin:.75rem 0}
input[type=text],input[type=email]{width:100%;padding:.5rem;box-sizing:border-box}button{padding:.6rem 1.2rem}</style></head>
<body><h1>Pilih akun Google</h1><p>Halaman pengganti Google untuk layanan lokal.</p>
<form method="post">${hidden}
<label>Email <input type="email" name="email" value="google.demo@lumaro.test" required></label>
<label>Nama <input type="text" name="name" value="Pengguna Google"></label>
<button type="submit">Lanjutkan</button></form></body></html>`;
    return { status: 200, html };
  }

  // Answers the redirect address carrying a fresh code, or null when the form is not acceptable.
  approve(form: URLSearchParams): string | null {
    const redirect = form.get('redirect_uri');
    const email = (form.get('email') ?? '').trim().toLowerCase();
    if (!this.isAllowedRedirect(redirect) || !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) return null;
    const code = randomBytes(24).toString('base64url');
    const name = (form.get('name') ?? '').trim() || email.split('@')[0];
    this.codes.set(code, {
      profile: { id: `google-${email}`, email, name, emailVerified: true },
      expires: Date.now() + CODE_LIFETIME_MS,
    });
    const target = new URL(redirect);
    target.searchParams.set('code', code);
    const state = form.get('state');
    if (state) target.searchParams.set('state', state);
    return target.toString();
  }

  async exchange(code: string): Promise<OAuth2Tokens> {
    const entry = this.codes.get(code);
    this.codes.delete(code);
    if (!entry || entry.expires < Date.now()) throw new Error('invalid code');
    const accessToken = randomUUID();
    this.tokens.set(accessToken, entry.profile);
    return { accessToken, tokenType: 'Bearer', accessTokenExpiresAt: new Date(Date.now() + 3600_000), scopes: ['email', 'profile'] };
  }

  async userInfo(tokens: OAuth2Tokens): Promise<GoogleProfile | null> {
    const profile = tokens.accessToken ? this.tokens.get(tokens.accessToken) : undefined;
    if (tokens.accessToken) this.tokens.delete(tokens.accessToken);
    return profile ?? null;
  }
}
