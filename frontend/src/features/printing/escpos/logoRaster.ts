// Store logo rasters: pixels to printer dots, and the raster command that carries them.

import { LF, RASTER_COMMAND, type EscPosWriter } from './escPosWriter';
import type { LogoRaster } from './types';

export const LOGO_MAX_WIDTH = 256;
export const LOGO_MAX_HEIGHT = 160;
/** Luminance over white below which a pixel prints black. */
export const LOGO_BLACK_THRESHOLD = 180;

export const LOGO_SIZE_INVALID = 'Ukuran logo struk tidak valid.';
export const LOGO_RASTER_INVALID = 'Logo struk tidak valid.';

function isLogoSize(width: unknown, height: unknown): width is number {
  return (
    Number.isInteger(width) &&
    Number.isInteger(height) &&
    (width as number) >= 1 &&
    (width as number) <= LOGO_MAX_WIDTH &&
    (height as number) >= 1 &&
    (height as number) <= LOGO_MAX_HEIGHT
  );
}

export function logoBytesPerRow(width: number): number {
  return Math.ceil(width / 8);
}

/** RGBA pixels (4 values a pixel, row by row) to a 1-bit raster by a plain luminance threshold. */
export function rasterizeLogo(rgba: ArrayLike<number>, width: number, height: number): LogoRaster {
  if (!isLogoSize(width, height) || rgba.length !== width * height * 4) throw new Error(LOGO_SIZE_INVALID);
  const bytesPerRow = logoBytesPerRow(width);
  const data = new Uint8Array(bytesPerRow * height);
  let pixel = 0;
  for (let y = 0; y < height; y++) {
    const rowStart = y * bytesPerRow;
    for (let x = 0; x < width; x++, pixel += 4) {
      const alpha = rgba[pixel + 3] / 255;
      const luminance = (0.299 * rgba[pixel] + 0.587 * rgba[pixel + 1] + 0.114 * rgba[pixel + 2]) * alpha + 255 * (1 - alpha);
      if (luminance < LOGO_BLACK_THRESHOLD) data[rowStart + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return { width, height, data };
}

export function writeLogoRaster(out: EscPosWriter, logo: LogoRaster): void {
  const { width, height, data } = logo;
  if (!isLogoSize(width, height) || !(data instanceof Uint8Array) || data.length !== logoBytesPerRow(width) * height) {
    throw new Error(LOGO_RASTER_INVALID);
  }
  const bytesPerRow = logoBytesPerRow(width);
  out.command([...RASTER_COMMAND, bytesPerRow & 0xff, bytesPerRow >> 8, height & 0xff, height >> 8]);
  out.raw(data).command([LF]);
}
