// The backup document written out piece by piece, as JSON.stringify(document, null, 2) would write it
// whole: a year of sales never becomes one string, and the page gets its thread back between slices.
const INDENT = '  ';
// Levels opened one by one (document, data, rows, a list); deeper values are written whole per element.
const OPENED_LEVELS = 4;
const ELEMENTS_PER_SLICE = 2_000;
const PIECE_CHARS = 256 * 1024;

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value) && Object.getPrototypeOf(value) === Object.prototype;

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

class Pieces {
  readonly parts: string[] = [];
  private current = '';

  add(text: string): void {
    this.current += text;
    if (this.current.length >= PIECE_CHARS) this.flush();
  }

  flush(): void {
    if (this.current) this.parts.push(this.current);
    this.current = '';
  }
}

const whole = (value: unknown, pad: string) => JSON.stringify(value, null, 2).replace(/\n/g, `\n${pad}`);

async function write(value: unknown, depth: number, out: Pieces): Promise<void> {
  const pad = INDENT.repeat(depth);
  if (depth < OPENED_LEVELS && Array.isArray(value) && value.length > 0) {
    out.add('[\n');
    for (let i = 0; i < value.length; i++) {
      if (i > 0 && i % ELEMENTS_PER_SLICE === 0) await pause();
      out.add(pad + INDENT);
      // As JSON.stringify writes them, an element that has no JSON form is null.
      const element = value[i] === undefined || typeof value[i] === 'function' ? null : value[i];
      await write(element, depth + 1, out);
      out.add(i < value.length - 1 ? ',\n' : '\n');
    }
    out.add(`${pad}]`);
    return;
  }
  if (depth < OPENED_LEVELS && isPlainObject(value)) {
    const keys = Object.keys(value).filter((key) => value[key] !== undefined && typeof value[key] !== 'function');
    if (keys.length > 0) {
      out.add('{\n');
      for (const [i, key] of keys.entries()) {
        out.add(`${pad}${INDENT}${JSON.stringify(key)}: `);
        await write(value[key], depth + 1, out);
        out.add(i < keys.length - 1 ? ',\n' : '\n');
      }
      out.add(`${pad}}`);
      return;
    }
  }
  out.add(whole(value, pad));
}

// The document's text in pieces; joined, they are exactly JSON.stringify(document, null, 2).
export async function backupPieces(document: Record<string, unknown>): Promise<string[]> {
  const out = new Pieces();
  await write(document, 0, out);
  out.flush();
  return out.parts;
}
