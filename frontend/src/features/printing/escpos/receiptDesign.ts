// A store's receipt design (kept in the store's metadata) and the rule that
// reads any stored value into a complete design.

export type PaperWidth = 58 | 80;

export interface ReceiptDesign {
  paperWidth: PaperWidth;
  showLogo: boolean;
  logoDataUrl: string | null;
  address: string;
  contact: string;
  footer: string;
}

export const DEFAULT_RECEIPT_FOOTER = 'Terima kasih sudah berbelanja.';

export const defaultReceiptDesign: Readonly<ReceiptDesign> = Object.freeze({
  paperWidth: 58,
  showLogo: true,
  logoDataUrl: null,
  address: '',
  contact: '',
  footer: DEFAULT_RECEIPT_FOOTER,
});

export const LOGO_DATA_URL_MAX_LENGTH = 32_000;
export const ADDRESS_MAX_LENGTH = 240;
export const CONTACT_MAX_LENGTH = 100;
export const FOOTER_MAX_LENGTH = 240;

const PNG_DATA_URL = /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/;
// Tab and line feed stay; every other control goes.
// eslint-disable-next-line no-control-regex -- matching control characters is the point
const STRIPPED_CONTROLS = /[\u0000-\u0008\u000b-\u001f\u007f]/g;

function readLogoDataUrl(value: unknown): string | null {
  return typeof value === 'string' && value.length <= LOGO_DATA_URL_MAX_LENGTH && PNG_DATA_URL.test(value) ? value : null;
}

/** The first `maxLength` UTF-16 units, one fewer when the cut would split a surrogate pair. */
function cutText(text: string, maxLength: number): string {
  if (text.length <= maxLength) return text;
  const last = text.charCodeAt(maxLength - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? maxLength - 1 : maxLength);
}

function readDesignText(value: unknown, maxLength: number, fallback: string): string {
  return typeof value === 'string' ? cutText(value.replace(STRIPPED_CONTROLS, ''), maxLength) : fallback;
}

export function normalizeReceiptDesign(value: unknown): ReceiptDesign {
  const source: Record<string, unknown> =
    typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  return {
    paperWidth: source.paperWidth === 80 ? 80 : 58,
    showLogo: source.showLogo !== false,
    logoDataUrl: readLogoDataUrl(source.logoDataUrl),
    address: readDesignText(source.address, ADDRESS_MAX_LENGTH, ''),
    contact: readDesignText(source.contact, CONTACT_MAX_LENGTH, ''),
    footer: readDesignText(source.footer, FOOTER_MAX_LENGTH, DEFAULT_RECEIPT_FOOTER),
  };
}
