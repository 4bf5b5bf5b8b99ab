import { describe, expect, it } from 'vitest';
import { aiProviderKeys, aiProviders } from './aiProviders';
import { chatMode, isValidBaseUrl, modelLabel, type SourceSettings } from './readiness';
import { formatQuotaPercent, freeApiStatusText, NOT_READY_TEXT } from './statusTexts';

const base: SourceSettings = { source: 'free', provider: 'openai', protocol: 'openai', baseUrl: 'https://api.openai.com/v1', model: 'gpt-4.1-mini', key: '', available: true };

describe('isValidBaseUrl', () => {
  it.each([
    ['https://api.example.com/v1', true],
    ['  https://api.example.com/v1  ', true],
    ['https://api.perplexity.ai', true],
    ['http://api.example.com/v1', false],
    ['https://api.example.com/v1?x=1', false],
    ['https://api.example.com/v1?', false],
    ['https://api.example.com/v1#frag', false],
    ['https://user:pw@api.example.com/v1', false],
    ['https://user@api.example.com/v1', false],
    ['/v1', false],
    ['', false],
  ])('%s → %s', (url, valid) => expect(isValidBaseUrl(url)).toBe(valid));
});

describe('readiness and mode', () => {
  it.each([
    // name, changes, can send (mode not null), mode
    ['free and available', {}, 'free'],
    ['free, unavailable, no key', { available: false }, null],
    // The free AI is not there, but a key entered earlier is: the question goes with the key.
    ['free, unavailable, a valid key', { available: false, key: 'sk-1' }, 'byok'],
    ['free and available, with a key: still free', { key: 'sk-1' }, 'free'],
    ['own key chosen, key filled', { source: 'byok', key: 'sk-1' }, 'byok'],
    ['own key chosen, available free AI does not count', { source: 'byok' }, null],
    ['own key, a blank key', { source: 'byok', key: '   ' }, null],
    ['own key, a blank model', { source: 'byok', key: 'sk-1', model: ' ' }, null],
    ['own key, an http base', { source: 'byok', key: 'sk-1', baseUrl: 'http://api.openai.com/v1' }, null],
    ['own key, a base with a query', { source: 'byok', key: 'sk-1', baseUrl: 'https://api.openai.com/v1?a' }, null],
    ['own key, the custom provider with no base yet', { source: 'byok', key: 'sk-1', provider: 'custom', baseUrl: '' }, null],
  ] as [string, Partial<SourceSettings>, 'free' | 'byok' | null][])('%s', (_name, changes, mode) => {
    expect(chatMode({ ...base, ...changes })).toBe(mode);
  });

  it.each([
    ['the free AI', {}, { text: 'Auto', hint: 'Auto', showsQuota: true }],
    ['the free AI not ready, nothing to fall back to', { available: false }, { text: 'Auto', hint: 'Auto', showsQuota: true }],
    // Chosen free, but the key is what will be used: named as such, without the free quota.
    ['free chosen, the key used', { available: false, key: 'sk-1' }, { text: 'gpt-4.1-mini', hint: 'OpenAI · gpt-4.1-mini', showsQuota: false }],
    ['the own key', { source: 'byok', provider: 'anthropic', model: ' claude-haiku-4-5 ' }, { text: 'claude-haiku-4-5', hint: 'Claude (Anthropic) · claude-haiku-4-5', showsQuota: false }],
    ['the own key without a model', { source: 'byok', model: '' }, { text: 'Pilih model', hint: 'OpenAI · ', showsQuota: false }],
  ] as [string, Partial<SourceSettings>, object][])('the model label with %s', (_name, changes, label) => {
    expect(modelLabel({ ...base, ...changes })).toEqual(label);
  });
});

describe('the provider table', () => {
  it('lists seventeen providers and the custom endpoint, each known one on an official HTTPS base with a key page', () => {
    expect(aiProviderKeys).toHaveLength(18);
    expect(aiProviderKeys.at(-1)).toBe('custom');
    for (const key of aiProviderKeys.slice(0, -1)) {
      const provider = aiProviders[key];
      expect(isValidBaseUrl(provider.baseUrl), key).toBe(true);
      expect(provider.models.length, key).toBeGreaterThan(0);
      expect(provider.keyUrl?.startsWith('https://'), key).toBe(true);
    }
    expect(aiProviders.custom).toMatchObject({ baseUrl: '', models: [], keyUrl: null });
  });
});

describe('the free AI texts', () => {
  it.each([
    [87.25, '87,3%'],
    [50, '50%'],
    [99.96, '100%'],
    [0.04, '0%'],
    [12.5, '12,5%'],
  ])('formatQuotaPercent(%d) is %s', (value, text) => expect(formatQuotaPercent(value)).toBe(text));

  it.each([
    ['user_disabled', '', 'Akses AI akun ini dimatikan di dashboard.'],
    ['disabled', '', 'API Lumaro sudah disiapkan, tetapi masih dimatikan di dashboard.'],
    ['no_budget', '', 'API Lumaro belum punya budget bulanan di dashboard.'],
    ['unconfigured', '', NOT_READY_TEXT],
    ['__proto__', '', NOT_READY_TEXT],
    ['no_budget', 'Status API Lumaro gagal dimuat.', 'Status API Lumaro gagal dimuat.'],
  ])('freeApiStatusText(%s, %s)', (reason, error, text) => expect(freeApiStatusText(reason, error)).toBe(text));
});
