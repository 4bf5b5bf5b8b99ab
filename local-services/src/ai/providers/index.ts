// The own-key mode and the stand-in's fake providers, as the AI routes use them.
export { runOwnKeyChat, ownKeySettings, MAX_TOOL_ROUNDS, type OwnKeyChat, type OwnKeySettings } from './own-key-chat.js';
export { OwnKeyFailure, type OwnKeyCode } from './failures.js';
export { PROTOCOLS, type Protocol, type OwnKeyRequest, type OwnKeyEvent, type ChatMessage, type TokenUsage } from './types.js';
