// The providers offered for the user's own key, in the order the list shows them, and the default base
// address of each of the three protocols.
export type AiProtocol = 'openai' | 'anthropic' | 'gemini';

export interface AiProvider {
  name: string;
  protocol: AiProtocol;
  baseUrl: string;
  models: readonly string[];
  keyUrl: string | null;
}

export const aiProviders = {
  openai: { name: 'OpenAI', protocol: 'openai', baseUrl: 'https://api.openai.com/v1', models: ['gpt-4.1-mini', 'gpt-4.1', 'gpt-4o-mini', 'gpt-5'], keyUrl: 'https://platform.openai.com/api-keys' },
  anthropic: { name: 'Claude (Anthropic)', protocol: 'anthropic', baseUrl: 'https://api.anthropic.com/v1', models: ['claude-sonnet-4-5', 'claude-haiku-4-5'], keyUrl: 'https://console.anthropic.com/settings/keys' },
  gemini: { name: 'Google Gemini', protocol: 'gemini', baseUrl: 'https://generativelanguage.googleapis.com/v1beta', models: ['gemini-2.5-flash', 'gemini-2.5-pro'], keyUrl: 'https://aistudio.google.com/app/apikey' },
  openrouter: { name: 'OpenRouter', protocol: 'openai', baseUrl: 'https://openrouter.ai/api/v1', models: ['openai/gpt-4.1-mini', 'anthropic/claude-sonnet-4.5', 'google/gemini-2.5-flash'], keyUrl: 'https://openrouter.ai/keys' },
  deepseek: { name: 'DeepSeek', protocol: 'openai', baseUrl: 'https://api.deepseek.com/v1', models: ['deepseek-chat', 'deepseek-reasoner'], keyUrl: 'https://platform.deepseek.com/api_keys' },
  groq: { name: 'Groq', protocol: 'openai', baseUrl: 'https://api.groq.com/openai/v1', models: ['llama-3.3-70b-versatile', 'openai/gpt-oss-120b'], keyUrl: 'https://console.groq.com/keys' },
  xai: { name: 'xAI (Grok)', protocol: 'openai', baseUrl: 'https://api.x.ai/v1', models: ['grok-4', 'grok-3-mini'], keyUrl: 'https://console.x.ai/' },
  mistral: { name: 'Mistral AI', protocol: 'openai', baseUrl: 'https://api.mistral.ai/v1', models: ['mistral-small-latest', 'mistral-large-latest'], keyUrl: 'https://console.mistral.ai/api-keys' },
  together: { name: 'Together AI', protocol: 'openai', baseUrl: 'https://api.together.xyz/v1', models: ['meta-llama/Llama-3.3-70B-Instruct-Turbo'], keyUrl: 'https://api.together.ai/settings/api-keys' },
  fireworks: { name: 'Fireworks AI', protocol: 'openai', baseUrl: 'https://api.fireworks.ai/inference/v1', models: ['accounts/fireworks/models/llama-v3p3-70b-instruct'], keyUrl: 'https://fireworks.ai/account/api-keys' },
  perplexity: { name: 'Perplexity', protocol: 'openai', baseUrl: 'https://api.perplexity.ai', models: ['sonar', 'sonar-pro'], keyUrl: 'https://www.perplexity.ai/settings/api' },
  cerebras: { name: 'Cerebras', protocol: 'openai', baseUrl: 'https://api.cerebras.ai/v1', models: ['gpt-oss-120b'], keyUrl: 'https://cloud.cerebras.ai/' },
  qwen: { name: 'Alibaba Cloud (Qwen)', protocol: 'openai', baseUrl: 'https://dashscope-intl.aliyuncs.com/compatible-mode/v1', models: ['qwen-plus', 'qwen-turbo', 'qwen-max'], keyUrl: 'https://bailian.console.alibabacloud.com/' },
  moonshot: { name: 'Moonshot AI (Kimi)', protocol: 'openai', baseUrl: 'https://api.moonshot.ai/v1', models: ['kimi-k2-0905-preview', 'moonshot-v1-32k'], keyUrl: 'https://platform.moonshot.ai/console/api-keys' },
  zai: { name: 'Z.AI (GLM)', protocol: 'openai', baseUrl: 'https://api.z.ai/api/paas/v4', models: ['glm-4.5', 'glm-4.5-air'], keyUrl: 'https://z.ai/manage-apikey/apikey-list' },
  nvidia: { name: 'NVIDIA NIM', protocol: 'openai', baseUrl: 'https://integrate.api.nvidia.com/v1', models: ['meta/llama-3.3-70b-instruct'], keyUrl: 'https://build.nvidia.com/settings/api-keys' },
  deepinfra: { name: 'DeepInfra', protocol: 'openai', baseUrl: 'https://api.deepinfra.com/v1/openai', models: ['meta-llama/Llama-3.3-70B-Instruct'], keyUrl: 'https://deepinfra.com/dash/api_keys' },
  custom: { name: 'Kustom / OpenAI-compatible', protocol: 'openai', baseUrl: '', models: [], keyUrl: null },
} as const satisfies Record<string, AiProvider>;

export type AiProviderKey = keyof typeof aiProviders;

export const aiProviderKeys = Object.keys(aiProviders) as AiProviderKey[];

export const isAiProviderKey = (value: string): value is AiProviderKey => Object.hasOwn(aiProviders, value);

export const protocolBaseUrls: Readonly<Record<AiProtocol, string>> = {
  openai: aiProviders.openai.baseUrl,
  anthropic: aiProviders.anthropic.baseUrl,
  gemini: aiProviders.gemini.baseUrl,
};

export const protocolLabels: readonly { protocol: AiProtocol; label: string }[] = [
  { protocol: 'openai', label: 'OpenAI-compatible' },
  { protocol: 'anthropic', label: 'Anthropic Messages' },
  { protocol: 'gemini', label: 'Google Gemini' },
];
