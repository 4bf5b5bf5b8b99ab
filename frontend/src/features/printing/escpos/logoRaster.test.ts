import { describe, expect, it } from 'vitest';
import { rasterizeLogo } from './logoRaster';

type Pixel = [number, number, number, number];

function rgba(pixels: Pixel[]): Uint8ClampedArray {
  return Uint8ClampedArray.from(pixels.flat());
}

describe('rasterizeLogo', () => {
  it.each<[string, Pixel, boolean]>([
    ['opaque black', [0, 0, 0, 255], true],
    ['opaque white', [255, 255, 255, 255], false],
    ['grey just below the threshold', [179, 179, 179, 255], true],
    ['grey at the threshold', [180, 180, 180, 255], false],
    ['pure red (luminance 76)', [255, 0, 0, 255], true],
    ['pure yellow (luminance 226)', [255, 255, 0, 255], false],
    ['transparent black counts as white', [0, 0, 0, 0], false],
    ['half-transparent black (luminance 127.5)', [0, 0, 0, 128], true],
    ['faint black (luminance 181)', [0, 0, 0, 74], false],
  ])('%s', (_, pixel, black) => {
    expect(rasterizeLogo(rgba([pixel]), 1, 1).data).toEqual(Uint8Array.of(black ? 0x80 : 0));
  });

  it('packs rows of ceil(width / 8) bytes, leftmost dot in the top bit, padding bits clear', () => {
    const black: Pixel = [0, 0, 0, 255];
    const white: Pixel = [255, 255, 255, 255];
    // 10 x 2: the first row alternates from black, the second is black only at x = 0 and x = 9.
    const first = Array.from({ length: 10 }, (_, x) => (x % 2 === 0 ? black : white));
    const second = Array.from({ length: 10 }, (_, x) => (x === 0 || x === 9 ? black : white));
    const raster = rasterizeLogo(rgba([...first, ...second]), 10, 2);
    expect(raster).toEqual({ width: 10, height: 2, data: Uint8Array.of(0xaa, 0x80, 0x80, 0x40) });
  });

  it.each([
    ['width 0', 0, 1, 0],
    ['width 257', 257, 1, 257 * 4],
    ['height 161', 1, 161, 161 * 4],
    ['fractional height', 2, 1.5, 12],
    ['too few values', 2, 2, 15],
    ['too many values', 2, 2, 17],
  ])('refuses %s', (_, width, height, length) => {
    expect(() => rasterizeLogo(new Uint8ClampedArray(length), width, height)).toThrow('Ukuran logo struk tidak valid.');
  });

  it('takes the largest logo, 256 x 160, where transparent prints nothing', () => {
    const raster = rasterizeLogo(new Uint8ClampedArray(256 * 160 * 4), 256, 160);
    expect(raster.data.length).toBe(32 * 160);
    expect(raster.data.every((byte) => byte === 0)).toBe(true);
  });
});
