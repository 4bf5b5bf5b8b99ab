// An uploaded image made into the stored receipt logo: at most 256 x 160 dots, already the black and white
// picture the thermal printer gets, as a PNG data URL.
import { loadLogoImage, normalizeReceiptDesign, rasterizeLogo } from '@/features/printing/escpos';
import { LOGO_MAX_HEIGHT, LOGO_MAX_WIDTH } from '@/features/printing/escpos/logoRaster';

export const LOGO_FILE_TYPES: readonly string[] = ['image/png', 'image/jpeg', 'image/webp'];
export const LOGO_FILE_MAX_BYTES = 5_242_880;
export const LOGO_MAX_PIXELS = 16_000_000;

export const LOGO_FILE_INVALID = 'Pilih PNG, JPG, atau WebP maksimal 5 MB.';
export const LOGO_TOO_MANY_PIXELS = 'Gunakan gambar dengan resolusi maksimal 16 megapiksel.';
export const LOGO_NO_CANVAS = 'Perangkat tidak dapat memproses logo.';
export const LOGO_TOO_COMPLEX = 'Logo terlalu rumit. Gunakan gambar yang lebih sederhana.';

/** The canvas of an image of this natural size: only ever reduced, to fit 256 x 160. */
export function logoCanvasSize(width: number, height: number): { width: number; height: number } {
  const factor = Math.min(1, LOGO_MAX_WIDTH / width, LOGO_MAX_HEIGHT / height);
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) };
}

export async function prepareReceiptLogo(file: File): Promise<string> {
  if (!LOGO_FILE_TYPES.includes(file.type) || file.size > LOGO_FILE_MAX_BYTES) throw new Error(LOGO_FILE_INVALID);
  const url = URL.createObjectURL(file);
  try {
    const image = await loadLogoImage(url);
    const { naturalWidth, naturalHeight } = image;
    if (!(naturalWidth > 0 && naturalHeight > 0 && naturalWidth * naturalHeight <= LOGO_MAX_PIXELS)) {
      throw new Error(LOGO_TOO_MANY_PIXELS);
    }
    const { width, height } = logoCanvasSize(naturalWidth, naturalHeight);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error(LOGO_NO_CANVAS);
    context.drawImage(image, 0, 0, width, height);
    const pixels = context.getImageData(0, 0, width, height);
    const raster = rasterizeLogo(pixels.data, width, height);
    // Repainted from the raster, so the stored picture is exactly what prints.
    const bytesPerRow = Math.ceil(width / 8);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const black = (raster.data[y * bytesPerRow + (x >> 3)] & (0x80 >> (x & 7))) !== 0;
        const at = (y * width + x) * 4;
        pixels.data.fill(black ? 0 : 255, at, at + 3);
        pixels.data[at + 3] = 255;
      }
    }
    context.putImageData(pixels, 0, 0);
    const dataUrl = canvas.toDataURL('image/png');
    if (normalizeReceiptDesign({ logoDataUrl: dataUrl }).logoDataUrl === null) throw new Error(LOGO_TOO_COMPLEX);
    return dataUrl;
  } finally {
    URL.revokeObjectURL(url);
  }
}
