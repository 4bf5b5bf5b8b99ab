// Which fallback fonts a report needs, from the characters of its text and what each font covers: for
// each character the main font lacks, the first fallback that has it. Nothing is fetched to decide.
import { inRanges } from './pdfCmap';

export type CodePointRanges = readonly (readonly [number, number])[];

/** The indexes, in order, of the fallbacks that draw a character the main font and earlier ones lack. */
export function neededFallbacks(codePoints: Iterable<number>, main: CodePointRanges, fallbacks: readonly CodePointRanges[]): number[] {
  const needed = new Set<number>();
  for (const codePoint of codePoints) {
    if (inRanges(main, codePoint)) continue;
    const index = fallbacks.findIndex((ranges) => inRanges(ranges, codePoint));
    if (index >= 0) needed.add(index);
  }
  return [...needed].sort((a, b) => a - b);
}
