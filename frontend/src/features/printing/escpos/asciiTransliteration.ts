// Plain-ASCII forms of the letters and symbols a shop writes that the printer's 7-bit text cannot show;
// compatibility forms (½, ™, …, full-width letters) come from Unicode's own decomposition (NFKD).
export const ASCII_FORMS: Readonly<Record<string, string>> = {
  '\u2044': '/', // fraction slash, what NFKD makes of ½ between its digits
  '\u2010': '-',
  '\u2011': '-',
  '\u2012': '-',
  '\u2013': '-',
  '\u2014': '-',
  '\u2015': '-',
  '\u2212': '-',
  '\u2018': "'",
  '\u2019': "'",
  '\u201a': "'",
  '\u201b': "'",
  '\u2032': "'",
  '\u00b4': "'",
  '\u201c': '"',
  '\u201d': '"',
  '\u201e': '"',
  '\u201f': '"',
  '\u2033': '"',
  '\u00ab': '"',
  '\u00bb': '"',
  '\u2039': "'",
  '\u203a': "'",
  '\u20ac': 'EUR',
  '\u00a3': 'GBP',
  '\u00a5': 'JPY',
  '\u00a2': 'c',
  '\u2022': '*',
  '\u00b7': '.',
  '\u00d7': 'x',
  '\u00f7': '/',
  '\u00b1': '+/-',
  '\u00a9': '(c)',
  '\u00ae': '(R)',
  '\u2192': '->',
  '\u2190': '<-',
  '\u2264': '<=',
  '\u2265': '>=',
  '\u00df': 'ss',
  '\u00e6': 'ae',
  '\u00c6': 'AE',
  '\u0153': 'oe',
  '\u0152': 'OE',
  '\u00f8': 'o',
  '\u00d8': 'O',
  '\u0111': 'd',
  '\u0110': 'D',
  '\u0142': 'l',
  '\u0141': 'L',
  '\u00fe': 'th',
  '\u00de': 'TH',
  '\u00f0': 'd',
  '\u00d0': 'D',
  '\u0131': 'i',
};

const COMBINING_MARKS = /[\u0300-\u036f]/g;
const MAPPED = new RegExp(`[${Object.keys(ASCII_FORMS).join('')}]`, 'g');

// The text with every character that has an ASCII form replaced by it; the rest is left for the caller.
export function transliterateToAscii(text: string): string {
  return text.replace(MAPPED, (char) => ASCII_FORMS[char]).normalize('NFKD').replace(COMBINING_MARKS, '').replace(MAPPED, (char) => ASCII_FORMS[char]);
}
