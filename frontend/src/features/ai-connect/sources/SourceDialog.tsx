// The dialog "Konfigurasi Asisten AI": the source of answers and, for the own key, the provider, format,
// base address, model and key. Every field is locked while a question runs.
import { Modal } from '@heroui/react';
import { aiProviderKeys, aiProviders, isAiProviderKey, protocolLabels, type AiProtocol } from './aiProviders';
import { MAX_BASE_URL, MAX_KEY, MAX_MODEL } from './readiness';
import * as t from './sourceTexts';
import { freeApiStatusText } from './statusTexts';
import type { ChatSources } from './useChatSources';

const FIELD = 'w-full rounded-lg border border-separator bg-background px-2 py-1.5 text-sm disabled:opacity-60';
const CUSTOM_VALUE = '\u0000custom';

function FreeSection({ sources }: { sources: ChatSources }) {
  const { status } = sources;
  return <p className="text-sm">{status.available ? t.freeAvailableText(status.quota) : freeApiStatusText(status.reason, status.error)}</p>;
}

function OwnKeySection({ sources, locked }: { sources: ChatSources; locked: boolean }) {
  const provider = aiProviders[sources.provider];
  const suggestions: readonly string[] = provider.models;
  const showCustom = sources.customModel || suggestions.length === 0;
  return (
    <div className="flex flex-col gap-3">
      <div>
        <h3 className="flex items-center gap-2 font-semibold">
          {t.BYOK_HEADING}
          <span className="rounded-full bg-accent-soft px-2 py-0.5 text-xs">{t.BYOK_BADGE}</span>
        </h3>
        <p className="text-sm text-muted">{t.BYOK_LINE}</p>
      </div>
      <label className="flex flex-col gap-1 text-sm">
        {t.PROVIDER_LABEL}
        <select className={FIELD} value={sources.provider} disabled={locked} onChange={(event) => isAiProviderKey(event.target.value) && sources.chooseProvider(event.target.value)}>
          {aiProviderKeys.map((key) => (
            <option key={key} value={key}>
              {aiProviders[key].name}
            </option>
          ))}
        </select>
      </label>
      {sources.provider === 'custom' && (
        <label className="flex flex-col gap-1 text-sm">
          {t.PROTOCOL_LABEL}
          <select className={FIELD} value={sources.protocol} disabled={locked} onChange={(event) => sources.chooseProtocol(event.target.value as AiProtocol)}>
            {protocolLabels.map((entry) => (
              <option key={entry.protocol} value={entry.protocol}>
                {entry.label}
              </option>
            ))}
          </select>
        </label>
      )}
      <label className="flex flex-col gap-1 text-sm">
        {t.BASE_URL_LABEL}
        <input
          className={FIELD}
          required
          maxLength={MAX_BASE_URL}
          autoComplete="off"
          spellCheck={false}
          placeholder={t.BASE_URL_PLACEHOLDER}
          value={sources.baseUrl}
          disabled={locked}
          onChange={(event) => sources.setBaseUrl(event.target.value)}
        />
        <span className="text-xs text-muted">{t.BASE_URL_HINT}</span>
      </label>
      {suggestions.length > 0 && (
        <label className="flex flex-col gap-1 text-sm">
          {t.MODEL_FIELD_LABEL}
          <select
            className={FIELD}
            value={sources.customModel ? CUSTOM_VALUE : sources.model}
            disabled={locked}
            onChange={(event) => sources.chooseModel(event.target.value === CUSTOM_VALUE ? null : event.target.value)}
          >
            {suggestions.map((model) => (
              <option key={model} value={model}>
                {model}
              </option>
            ))}
            <option value={CUSTOM_VALUE}>{t.CUSTOM_MODEL_OPTION}</option>
          </select>
        </label>
      )}
      {showCustom && (
        <label className="flex flex-col gap-1 text-sm">
          {t.CUSTOM_MODEL_LABEL}
          <input
            className={FIELD}
            required
            maxLength={MAX_MODEL}
            placeholder={t.CUSTOM_MODEL_PLACEHOLDER}
            value={sources.model}
            disabled={locked}
            onChange={(event) => sources.setModel(event.target.value)}
          />
        </label>
      )}
      <p className="text-xs text-muted">{t.MODEL_HINT}</p>
      <label className="flex flex-col gap-1 text-sm">
        {t.keyLabel(provider.name)}
        <input
          className={FIELD}
          type="password"
          required
          maxLength={MAX_KEY}
          autoComplete="off"
          autoCapitalize="none"
          spellCheck={false}
          placeholder={t.KEY_PLACEHOLDER}
          value={sources.key}
          disabled={locked}
          onChange={(event) => sources.setKey(event.target.value)}
        />
      </label>
      {provider.keyUrl && (
        <a
          href={provider.keyUrl}
          target="_blank"
          rel="noopener noreferrer"
          className="text-sm text-accent underline"
          onClick={(event) => {
            event.preventDefault();
            void sources.openKeyPage();
          }}
        >
          {t.KEY_PAGE_LINK}
          {provider.name}
        </a>
      )}
      {sources.keyPageError && (
        <p role="alert" className="text-sm text-danger">
          {sources.keyPageError}
        </p>
      )}
      {sources.ownKeyReady && (
        <button type="button" className="self-start rounded-full border border-separator px-3 py-1 text-sm" disabled={locked} onClick={sources.clearKey}>
          {t.CLEAR_KEY}
        </button>
      )}
      <ul className="flex list-disc flex-col gap-1 pl-4 text-xs text-muted">
        {t.SOURCE_NOTES.map((note) => (
          <li key={note}>{note}</li>
        ))}
      </ul>
    </div>
  );
}

export function SourceDialog({ open, onClose, sources, locked }: { open: boolean; onClose(): void; sources: ChatSources; locked: boolean }) {
  return (
    <Modal.Backdrop isOpen={open} onOpenChange={(next) => !next && onClose()}>
      <Modal.Container scroll="inside">
        <Modal.Dialog className="max-w-lg">
          <Modal.CloseTrigger />
          <Modal.Header>
            <Modal.Heading>{t.DIALOG_TITLE}</Modal.Heading>
          </Modal.Header>
          <Modal.Body className="flex flex-col gap-4">
            <fieldset className="flex flex-col gap-2" disabled={locked}>
              <legend className="mb-1 text-sm font-medium">{t.SOURCE_LABEL}</legend>
              <div className="flex gap-4 text-sm">
                {(
                  [
                    ['free', t.SOURCE_FREE],
                    ['byok', t.SOURCE_BYOK],
                  ] as const
                ).map(([value, text]) => (
                  <label key={value} className="flex items-center gap-1">
                    <input type="radio" name="store-chat-source" value={value} checked={sources.source === value} onChange={() => sources.setSource(value)} />
                    {text}
                  </label>
                ))}
              </div>
            </fieldset>
            {sources.source === 'free' ? <FreeSection sources={sources} /> : <OwnKeySection sources={sources} locked={locked} />}
          </Modal.Body>
          <Modal.Footer>
            <button type="button" className="rounded-full bg-accent px-4 py-1.5 text-sm text-accent-foreground" onClick={onClose}>
              {t.DONE}
            </button>
          </Modal.Footer>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
