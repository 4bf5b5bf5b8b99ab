// The chat's choice of source (the free AI or the user's own key) with the own-key settings, and the free
// AI's last status. The key lives in this hook's state only: nothing writes it anywhere.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { aiFetchJson, isAbortError } from '@/lib/ai/aiChat';
import { openExternalUrl } from '@/lib/shell/openExternalUrl';
import { aiProviders, protocolBaseUrls, type AiProtocol, type AiProviderKey } from './aiProviders';
import { chatMode, modelLabel, ownKeyReady, type ChatSource, type SourceSettings } from './readiness';

export const STATUS_FAILED_TEXT = 'Status API Lumaro gagal dimuat.';
export const KEY_PAGE_FAILED_TEXT = 'Halaman API key belum dapat dibuka. Buka situs penyedia melalui browser Anda.';

interface AiStatusAnswer {
  available?: unknown;
  quota?: { percentage?: unknown } | null;
  reason?: unknown;
}

export interface FreeStatus {
  available: boolean;
  quota: number | null;
  reason: string;
  error: string;
}

const INITIAL_STATUS: FreeStatus = { available: false, quota: null, reason: '', error: '' };

// clearError empties the chat's error line, as every edit of the settings does.
export function useChatSources(userId: string, clearError: () => void) {
  const [source, setSourceState] = useState<ChatSource>('free');
  const [provider, setProvider] = useState<AiProviderKey>('openai');
  const [protocol, setProtocol] = useState<AiProtocol>('openai');
  const [baseUrl, setBaseUrlState] = useState<string>(aiProviders.openai.baseUrl);
  const [model, setModelState] = useState<string>(aiProviders.openai.models[0]);
  const [customModel, setCustomModel] = useState(false);
  const [key, setKeyState] = useState('');
  const [status, setStatus] = useState<FreeStatus>(INITIAL_STATUS);
  const [keyPageError, setKeyPageError] = useState('');
  const alive = useRef(new AbortController());

  useEffect(() => {
    const controller = new AbortController();
    alive.current = controller;
    return () => controller.abort();
  }, []);

  const refreshAiStatus = useCallback(async () => {
    if (!userId) return;
    const signal = alive.current.signal;
    try {
      const answer = await aiFetchJson<AiStatusAnswer>('status', { userId, signal });
      if (signal.aborted) return;
      const available = answer?.available === true;
      const percentage = answer?.quota?.percentage;
      setStatus({
        available,
        quota: typeof percentage === 'number' && Number.isFinite(percentage) ? percentage : null,
        reason: typeof answer?.reason === 'string' ? answer.reason : available ? 'ready' : 'unconfigured',
        error: '',
      });
    } catch (error) {
      if (signal.aborted) return;
      setStatus({ available: false, quota: null, reason: '', error: isAbortError(error) || !(error instanceof Error) || !error.message ? STATUS_FAILED_TEXT : error.message });
    }
  }, [userId]);

  useEffect(() => {
    void refreshAiStatus();
  }, [refreshAiStatus]);

  const settings: SourceSettings = useMemo(
    () => ({ source, provider, protocol, baseUrl, model, key, available: status.available }),
    [source, provider, protocol, baseUrl, model, key, status.available],
  );

  const chooseProvider = useCallback(
    (next: AiProviderKey) => {
      const entry = aiProviders[next];
      setProvider(next);
      setProtocol(entry.protocol);
      setBaseUrlState(entry.baseUrl);
      setModelState(entry.models[0] ?? '');
      setCustomModel(entry.models.length === 0);
      setKeyState('');
      setKeyPageError('');
      clearError();
    },
    [clearError],
  );

  // A key typed for one address never goes to another provider's address: a new format empties it.
  const chooseProtocol = useCallback(
    (next: AiProtocol) => {
      setProtocol(next);
      setBaseUrlState(protocolBaseUrls[next]);
      setKeyState('');
      clearError();
    },
    [clearError],
  );

  const edit =
    <T>(set: (value: T) => void) =>
    (value: T) => {
      set(value);
      clearError();
    };

  const openKeyPage = useCallback(async () => {
    const url = aiProviders[provider].keyUrl;
    if (!url) return;
    setKeyPageError('');
    try {
      await openExternalUrl(url);
    } catch {
      setKeyPageError(KEY_PAGE_FAILED_TEXT);
    }
  }, [provider]);

  return {
    settings,
    source,
    provider,
    protocol,
    baseUrl,
    model,
    customModel,
    key,
    status,
    keyPageError,
    mode: chatMode(settings),
    ownKeyReady: ownKeyReady(settings),
    modelLabel: modelLabel(settings),
    refreshAiStatus,
    setSource: setSourceState,
    chooseProvider,
    chooseProtocol,
    setBaseUrl: edit(setBaseUrlState),
    chooseModel: (value: string | null) => {
      // null is "Model kustom…": the model is typed in from then on.
      setCustomModel(value === null);
      setModelState(value ?? '');
    },
    setModel: edit(setModelState),
    setKey: edit(setKeyState),
    clearKey: () => {
      setKeyState('');
      clearError();
    },
    openKeyPage,
  };
}

export type ChatSources = ReturnType<typeof useChatSources>;
