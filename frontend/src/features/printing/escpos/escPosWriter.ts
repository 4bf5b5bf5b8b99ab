// The ESC/POS command set of the thermal layouts and a growable byte buffer
// that builds one job in a single pass.

export const ESC = 27;
export const GS = 29;
export const CR = 13;
export const LF = 10;

export const INITIALIZE = [ESC, 64] as const;
export const ALIGN_CENTER = [ESC, 97, 1] as const;
export const ALIGN_LEFT = [ESC, 97, 0] as const;
export const BOLD_ON = [ESC, 69, 1] as const;
export const BOLD_OFF = [ESC, 69, 0] as const;
export const CUT_STANDARD = [GS, 86, 0] as const;
export const CUT_LEGACY = [ESC, 105] as const;
export const FEED_COMMAND = [ESC, 100] as const;
export const RASTER_COMMAND = [GS, 118, 48, 0] as const;

export const CRLF = '\r\n';

const SPACE = 0x20;
const TILDE = 0x7e;

export class EscPosWriter {
  private buffer: Uint8Array;
  private length = 0;

  constructor(initialSize = 1024) {
    this.buffer = new Uint8Array(initialSize);
  }

  private reserve(extra: number): void {
    const needed = this.length + extra;
    if (needed <= this.buffer.length) return;
    let size = this.buffer.length * 2;
    while (size < needed) size *= 2;
    const grown = new Uint8Array(size);
    grown.set(this.buffer.subarray(0, this.length));
    this.buffer = grown;
  }

  command(bytes: readonly number[]): this {
    this.reserve(bytes.length);
    for (let i = 0; i < bytes.length; i++) this.buffer[this.length++] = bytes[i];
    return this;
  }

  raw(bytes: Uint8Array): this {
    this.reserve(bytes.length);
    this.buffer.set(bytes, this.length);
    this.length += bytes.length;
    return this;
  }

  /** Folded text; CR and LF pass, any other byte outside 0x20..0x7E becomes a space. */
  text(value: string): this {
    this.reserve(value.length);
    for (let i = 0; i < value.length; i++) {
      const code = value.charCodeAt(i);
      this.buffer[this.length++] = (code >= SPACE && code <= TILDE) || code === CR || code === LF ? code : SPACE;
    }
    return this;
  }

  line(value = ''): this {
    return this.text(value).command([CR, LF]);
  }

  lines(values: readonly string[]): this {
    for (const value of values) this.line(value);
    return this;
  }

  feed(lines: number): this {
    return this.command([...FEED_COMMAND, lines]);
  }

  finish(): Uint8Array {
    return this.buffer.slice(0, this.length);
  }
}
