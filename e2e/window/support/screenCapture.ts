// The whole X screen of a test's desktop as a PNG, read from the file Xvfb keeps its framebuffer in
// (XWD layout): unlike the driver's screenshot it shows every window, a system prompt among them.
import { readFileSync } from 'node:fs';
import { crc32, deflateSync } from 'node:zlib';

// Xvfb's name for the framebuffer file of screen 0 in its -fbdir folder.
export const SCREEN_FILE = 'Xvfb_screen0';

// The header's fields by index, each a big-endian 32-bit number.
const FIELD = {
  headerSize: 0,
  width: 4,
  height: 5,
  byteOrder: 7,
  bitsPerPixel: 11,
  bytesPerLine: 12,
  redMask: 14,
  greenMask: 15,
  blueMask: 16,
  colours: 19,
} as const;
const COLOUR_ENTRY_BYTES = 12;
const LSB_FIRST = 0;
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const PNG_RGB = 2;

function channel(pixel: number, mask: number): number {
  if (mask === 0) return 0;
  let shift = 0;
  while (((mask >>> shift) & 1) === 0) shift += 1;
  const top = mask >>> shift;
  return Math.round((((pixel & mask) >>> shift) * 255) / top);
}

function chunk(type: string, data: Buffer): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// A true-colour screen of 24 or 32 bits a pixel, as Xvfb's `-screen 0 WxHx24` makes it.
export function xwdToPng(xwd: Buffer): Buffer {
  const field = (index: number) => xwd.readUInt32BE(index * 4);
  const width = field(FIELD.width);
  const height = field(FIELD.height);
  const bytesPerPixel = field(FIELD.bitsPerPixel) / 8;
  if (bytesPerPixel !== 3 && bytesPerPixel !== 4) throw new Error(`screen of ${field(FIELD.bitsPerPixel)} bits a pixel`);
  const bytesPerLine = field(FIELD.bytesPerLine);
  const pixels = field(FIELD.headerSize) + field(FIELD.colours) * COLOUR_ENTRY_BYTES;
  if (xwd.length < pixels + bytesPerLine * height) throw new Error('the screen file is shorter than its header says');
  const masks = [field(FIELD.redMask), field(FIELD.greenMask), field(FIELD.blueMask)];
  const little = field(FIELD.byteOrder) === LSB_FIRST;

  // Each PNG row starts with its filter byte (0: none).
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    const row = y * (width * 3 + 1);
    for (let x = 0; x < width; x += 1) {
      const at = pixels + y * bytesPerLine + x * bytesPerPixel;
      const pixel = little ? xwd.readUIntLE(at, bytesPerPixel) : xwd.readUIntBE(at, bytesPerPixel);
      masks.forEach((mask, colour) => {
        rows[row + 1 + x * 3 + colour] = channel(pixel, mask);
      });
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = PNG_RGB;
  return Buffer.concat([PNG_SIGNATURE, chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

export function captureScreen(file: string): Buffer {
  return xwdToPng(readFileSync(file));
}
