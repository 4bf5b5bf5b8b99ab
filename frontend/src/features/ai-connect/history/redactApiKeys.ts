// Masks key-like text before a chat is kept or shown: the user's own key, the known key forms and labelled secrets.
export const API_KEY_MASK = '[kunci API disembunyikan]';

// A shorter "key" is a stray character in the key field, not a key: replacing it would rewrite every answer.
export const MIN_EXACT_KEY_LENGTH = 8;

// Whole-word tokens: OpenAI (with the Anthropic and OpenRouter sub-prefixes), Google API and Groq keys.
const TOKEN_FORMS = /\b(?:sk-(?:ant-|or-[A-Za-z0-9]{2}-)?[A-Za-z0-9_-]{12,}|AIza[A-Za-z0-9_-]{30,}|gsk_[A-Za-z0-9_-]{16,})\b/g;

// "api key: …", "API_KEY=…", "Authorization: Bearer …": the label and separator stay, the value goes. The mask
// itself is one of the values, so masked text is masked again into the same text.
const LABELLED_SECRET = /\b(api[ _-]?key|authorization)(\s*[:=]\s*)(?:bearer\s+)?["']?(?:\[kunci API disembunyikan\]|[^\s"',;]+)["']?/gi;

export function redactApiKeys(text: string, key?: string): string {
  let result = text;
  const exact = key?.trim() ?? '';
  if (exact.length >= MIN_EXACT_KEY_LENGTH) result = result.split(exact).join(API_KEY_MASK);
  result = result.replace(TOKEN_FORMS, API_KEY_MASK);
  return result.replace(LABELLED_SECRET, (_match, label: string, separator: string) => `${label}${separator}${API_KEY_MASK}`);
}
