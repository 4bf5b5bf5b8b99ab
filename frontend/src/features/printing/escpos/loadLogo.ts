// Browser side of the receipt logo: decode the stored image and read its pixels.
// The pixel rule itself is `rasterizeLogo`.

import { LOGO_MAX_HEIGHT, LOGO_MAX_WIDTH, rasterizeLogo } from './logoRaster';
import { normalizeReceiptDesign, type ReceiptDesign } from './receiptDesign';
import type { LogoRaster } from './types';

export const LOGO_LOAD_TIMEOUT_MS = 10_000;
export const LOGO_LOAD_TIMED_OUT = 'Logo belum dapat dibaca. Coba unggah gambar lain.';
export const LOGO_DECODE_FAILED = 'File gambar rusak atau tidak didukung.';
export const STORED_LOGO_INVALID = 'Logo struk tidak valid. Unggah ulang di Pengaturan → Desain Struk.';
export const LOGO_CANVAS_UNAVAILABLE = 'Perangkat tidak dapat memproses logo struk.';

export function loadLogoImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    const timer = setTimeout(() => {
      image.onload = null;
      image.onerror = null;
      image.src = '';
      reject(new Error(LOGO_LOAD_TIMED_OUT));
    }, LOGO_LOAD_TIMEOUT_MS);
    image.onload = () => {
      clearTimeout(timer);
      resolve(image);
    };
    image.onerror = () => {
      clearTimeout(timer);
      reject(new Error(LOGO_DECODE_FAILED));
    };
    image.src = url;
  });
}

export async function loadReceiptLogoRaster(design: Partial<ReceiptDesign> | null | undefined): Promise<LogoRaster | null> {
  const { showLogo, logoDataUrl } = normalizeReceiptDesign(design);
  if (!showLogo || !logoDataUrl) return null;
  const image = await loadLogoImage(logoDataUrl);
  const width = image.naturalWidth;
  const height = image.naturalHeight;
  if (!(width > 0 && height > 0 && width <= LOGO_MAX_WIDTH && height <= LOGO_MAX_HEIGHT)) {
    throw new Error(STORED_LOGO_INVALID);
  }
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error(LOGO_CANVAS_UNAVAILABLE);
  context.drawImage(image, 0, 0);
  return rasterizeLogo(context.getImageData(0, 0, width, height).data, width, height);
}
