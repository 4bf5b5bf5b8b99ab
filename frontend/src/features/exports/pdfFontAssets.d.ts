// The report fonts as the web build ships them: each file's address and the characters it covers.
declare module 'virtual:pdf-fonts' {
  type Ranges = readonly (readonly [number, number])[];
  export const main: { regular: string; bold: string; coverage: Ranges };
  export const fallbacks: readonly { name: string; url: string; coverage: Ranges }[];
}
