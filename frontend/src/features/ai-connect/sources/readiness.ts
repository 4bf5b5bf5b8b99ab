// Whether a question can go, and with which source: the service's free AI when it is chosen and available,
// otherwise the user's own key once key, model and a valid base address are filled in.
import { aiProviders, type AiProtocol, type AiProviderKey } from './aiProviders';

export type ChatSource = 'free' | 'byok';
export type ChatMode = 'free' | 'byok';

export interface SourceSettings {
  source: ChatSource;
  provider: AiProviderKey;
  protocol: AiProtocol;
  baseUrl: string;
  model: string;
  key: string;
  available: boolean;
}

export const MAX_BASE_URL = 2_048;
export const MAX_MODEL = 200;
export const MAX_KEY = 512;

export function isValidBaseUrl(text: string): boolean {
  let url: URL;
  try {
    url = new URL(text.trim());
  } catch {
    return false;
  }
  // A "?" or "#" with nothing after it still counts as a query or a fragment.
  const raw = text.trim();
  return url.protocol === 'https:' && !url.username && !url.password && !url.search && !url.hash && !raw.includes('?') && !raw.includes('#');
}

export const ownKeyReady = (settings: SourceSettings) => settings.key.trim() !== '' && settings.model.trim() !== '' && isValidBaseUrl(settings.baseUrl);

export const freeReady = (settings: SourceSettings) => settings.source === 'free' && settings.available;

// The mode a question would go in now, or null when it cannot go.
export function chatMode(settings: SourceSettings): ChatMode | null {
  if (freeReady(settings)) return 'free';
  return ownKeyReady(settings) ? 'byok' : null;
}

export interface ModelLabel {
  text: string;
  hint: string;
  // The free quota concerns the question only when it goes with the free AI.
  showsQuota: boolean;
}

// What the composer shows as the active model. A question that would go with the own key names that
// provider and model even while the free AI is the chosen source, so its cost is never hidden behind "Auto".
export function modelLabel(settings: SourceSettings): ModelLabel {
  const usesOwnKey = settings.source === 'byok' || chatMode(settings) === 'byok';
  if (!usesOwnKey) return { text: 'Auto', hint: 'Auto', showsQuota: settings.source === 'free' };
  const model = settings.model.trim();
  return { text: model || 'Pilih model', hint: `${aiProviders[settings.provider].name} · ${model}`, showsQuota: false };
}
