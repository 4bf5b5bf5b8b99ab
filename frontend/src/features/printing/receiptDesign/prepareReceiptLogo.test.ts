// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const loadLogoImage = vi.fn();
vi.mock('@/features/printing/escpos', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/features/printing/escpos')>()),
  loadLogoImage: (url: string) => loadLogoImage(url),
}));

const { LOGO_FILE_INVALID, LOGO_NO_CANVAS, LOGO_TOO_MANY_PIXELS, logoCanvasSize, prepareReceiptLogo } =
  await import('./prepareReceiptLogo');

const file = (type: string, size = 1000) => new File([new Uint8Array(size)], 'logo', { type });
const revoked: string[] = [];

beforeEach(() => {
  revoked.length = 0;
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:logo', revokeObjectURL: (url: string) => revoked.push(url) }));
});
afterEach(() => vi.unstubAllGlobals());

describe('logo canvas size', () => {
  it.each([
    [1000, 1000, 160, 160],
    [2000, 100, 256, 13],
    [100, 50, 100, 50],
    [256, 160, 256, 160],
    [5000, 1, 256, 1],
    [1, 5000, 1, 160],
  ])('%i x %i becomes %i x %i, never enlarged', (width, height, canvasWidth, canvasHeight) => {
    expect(logoCanvasSize(width, height)).toEqual({ width: canvasWidth, height: canvasHeight });
  });
});

describe('prepareReceiptLogo', () => {
  it.each([
    ['a GIF', file('image/gif')],
    ['an SVG', file('image/svg+xml')],
    ['a PNG of 6 MB', file('image/png', 6 * 1024 * 1024)],
    ['a PNG one byte over 5 MB', file('image/png', 5_242_881)],
  ])('refuses %s before reading it', async (_name, chosen) => {
    await expect(prepareReceiptLogo(chosen)).rejects.toThrow(LOGO_FILE_INVALID);
    expect(loadLogoImage).not.toHaveBeenCalled();
  });

  it.each([
    ['4,000 x 4,001 pixels', 4000, 4001, LOGO_TOO_MANY_PIXELS],
    ['no size at all', 0, 0, LOGO_TOO_MANY_PIXELS],
    // jsdom has no 2D context: the last check before any drawing.
    ['4,000 x 4,000 pixels on a device without a canvas', 4000, 4000, LOGO_NO_CANVAS],
  ])('an image of %s fails with its text and frees its address', async (_name, naturalWidth, naturalHeight, text) => {
    loadLogoImage.mockResolvedValueOnce({ naturalWidth, naturalHeight });
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    await expect(prepareReceiptLogo(file('image/webp', 5_242_880))).rejects.toThrow(text);
    expect(revoked).toEqual(['blob:logo']);
  });

  it('passes the loading failure on and still frees the address', async () => {
    loadLogoImage.mockRejectedValueOnce(new Error('File gambar rusak atau tidak didukung.'));
    await expect(prepareReceiptLogo(file('image/jpeg'))).rejects.toThrow('File gambar rusak atau tidak didukung.');
    expect(revoked).toEqual(['blob:logo']);
  });
});
