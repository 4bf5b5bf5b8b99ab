// Turns a question into the plain form the intents read: lower case, no punctuation but what amounts and
// percentages need, and the chat abbreviations shop owners type spelled out.
const ABBREVIATIONS: Record<string, string> = {
  brp: 'berapa',
  brapa: 'berapa',
  gmn: 'bagaimana',
  gimana: 'bagaimana',
  bgmn: 'bagaimana',
  yg: 'yang',
  sy: 'saya',
  aku: 'saya',
  gw: 'saya',
  hr: 'hari',
  bln: 'bulan',
  mgg: 'minggu',
  pekan: 'minggu',
  kmrn: 'kemarin',
  kemaren: 'kemarin',
  tdk: 'tidak',
  gak: 'tidak',
  ga: 'tidak',
  nggak: 'tidak',
  utk: 'untuk',
  dgn: 'dengan',
  dr: 'dari',
  jd: 'jadi',
  tlg: 'tolong',
  tolong: 'tolong',
  stock: 'stok',
  omzet: 'penjualan',
  omset: 'penjualan',
  pemasukan: 'pendapatan',
  untung: 'laba',
  keuntungan: 'laba',
  product: 'produk',
  barang: 'produk',
  item: 'produk',
};

export function normalizeText(text: string): string {
  return text
    .normalize('NFKC')
    .toLowerCase()
    .replace(/[’'`"“”]/g, '')
    .replace(/[^\p{L}\p{N}.,%\s-]/gu, ' ')
    .replace(/(\p{L})[.,]+(?=\s|$)/gu, '$1')
    .replace(/[.,]+(?=\s|$)/g, '')
    .split(/\s+/)
    .filter(Boolean)
    .map((word) => ABBREVIATIONS[word] ?? word)
    .join(' ');
}

export const hasWord = (text: string, ...words: string[]) => words.some((w) => new RegExp(`(^|\\s)${w}(\\s|$)`).test(text));
export const hasPhrase = (text: string, ...phrases: string[]) => phrases.some((p) => ` ${text} `.includes(` ${p} `));
