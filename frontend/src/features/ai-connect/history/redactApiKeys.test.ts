import { describe, expect, it } from 'vitest';
import { API_KEY_MASK as M, redactApiKeys } from './redactApiKeys';

const OPENAI = 'sk-proj0123456789abcdefXYZ';
const ANTHROPIC = 'sk-ant-api03-AbCdEfGhIjKlMnOp_qr';
const OPENROUTER = 'sk-or-v1-0123456789abcdef0123';
const GOOGLE = 'AIzaSyA1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6';
const GROQ = 'gsk_0123456789ABCDEFghij';

describe('redactApiKeys', () => {
  it.each([
    ['an OpenAI key', `Kunci saya ${OPENAI}.`, `Kunci saya ${M}.`],
    ['an Anthropic key', `pakai ${ANTHROPIC} ya`, `pakai ${M} ya`],
    ['an OpenRouter key', `(${OPENROUTER})`, `(${M})`],
    ['a Google API key', GOOGLE, M],
    ['a Groq key', `kunci=${GROQ}`, `kunci=${M}`],
    ['two keys in one text', `${OPENAI} dan ${GROQ}`, `${M} dan ${M}`],
    ['Authorization with Bearer', 'Authorization: Bearer abc.def-123', `Authorization: ${M}`],
    ['api_key with a quoted value', 'api_key="abc123"', `api_key=${M}`],
    ['API key with a space, any case', 'API Key : rahasia-ku, lalu', `API Key : ${M}, lalu`],
    ['apikey up to the semicolon', "apikey='x9';next", `apikey=${M};next`],
    ['a known key after Bearer', `Authorization: Bearer ${OPENAI}`, `Authorization: ${M}`],
  ])('masks %s', (_name, text, expected) => {
    expect(redactApiKeys(text)).toBe(expected);
  });

  it.each([
    ['prose naming the API key without a value', 'Isi API key Anda, lalu tekan Simpan.'],
    ['a prefix too short to be a key', 'sk-12345678901 dan gsk_123456789012345 dan AIza12345'],
    ['a prefix inside a longer word', 'task-0123456789abcdef xgsk_0123456789ABCDEFghij'],
    ['the prefix in another case', 'SK-0123456789abcdefghij'],
    ['ordinary figures', 'Omzet Rp 1.250.000 dari 42 transaksi (ID 3f2a-7b).'],
    ['an empty text', ''],
  ])('keeps %s', (_name, text) => {
    expect(redactApiKeys(text)).toBe(text);
  });

  it('masks every occurrence of the own key, regular-expression characters included', () => {
    const key = 'my.key+*(private)';
    expect(redactApiKeys(`a ${key} b ${key}`, key)).toBe(`a ${M} b ${M}`);
    expect(redactApiKeys('a myXkey b', key)).toBe('a myXkey b');
    expect(redactApiKeys(`pakai ${key}`, `  ${key}  `)).toBe(`pakai ${M}`);
  });

  it.each([
    ['a single character', 'x'],
    ['seven characters', 'abcdefg'],
    ['blank text', '   '],
  ])('leaves the text alone when the own key is %s', (_name, key) => {
    const text = 'xx abcdefg xx';
    expect(redactApiKeys(text, key)).toBe(text);
  });

  it('is stable on text it has masked', () => {
    const texts = [
      `Authorization: Bearer ${OPENAI}; api-key=${GROQ} dan ${GOOGLE}`,
      `api key: "${M}"`,
      `API_KEY=${M}, authorization=${M}`,
      `kunci custom-key-123 dan ${ANTHROPIC}`,
    ];
    for (const text of texts) {
      const once = redactApiKeys(text, 'custom-key-123');
      expect(once).not.toMatch(/sk-|gsk_|AIza|custom-key/);
      expect(redactApiKeys(once, 'custom-key-123')).toBe(once);
    }
  });
});
