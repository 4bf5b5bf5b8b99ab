import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadLogoImage, loadReceiptLogoRaster } from './loadLogo';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';

type Outcome = 'load' | 'error' | 'never';

class FakeImage {
  static outcome: Outcome = 'load';
  static size = { width: 8, height: 2 };
  static created: FakeImage[] = [];
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  naturalWidth = FakeImage.size.width;
  naturalHeight = FakeImage.size.height;
  private source = '';

  constructor() {
    FakeImage.created.push(this);
  }

  get src(): string {
    return this.source;
  }

  set src(value: string) {
    this.source = value;
    if (!value) return;
    const outcome = FakeImage.outcome;
    if (outcome !== 'never') queueMicrotask(() => (outcome === 'load' ? this.onload?.() : this.onerror?.()));
  }
}

function fakeCanvas(pixels: (width: number, height: number) => Uint8ClampedArray, withContext = true) {
  const drawn: unknown[] = [];
  const canvas = {
    width: 0,
    height: 0,
    getContext: (kind: string) =>
      withContext && kind === '2d'
        ? {
            drawImage: (image: unknown, x: number, y: number) => drawn.push([image, x, y]),
            getImageData: (_x: number, _y: number, w: number, h: number) => ({ data: pixels(w, h) }),
          }
        : null,
  };
  vi.stubGlobal('document', { createElement: (tag: string) => (tag === 'canvas' ? canvas : null) });
  return { canvas, drawn };
}

beforeEach(() => {
  FakeImage.outcome = 'load';
  FakeImage.size = { width: 8, height: 2 };
  FakeImage.created = [];
  vi.stubGlobal('Image', FakeImage);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('loadLogoImage', () => {
  it('gives the decoded image', async () => {
    const image = await loadLogoImage(PNG);
    expect(image).toBe(FakeImage.created[0]);
    expect(image.src).toBe(PNG);
  });

  it('fails on a decoding error', async () => {
    FakeImage.outcome = 'error';
    await expect(loadLogoImage(PNG)).rejects.toThrow('File gambar rusak atau tidak didukung.');
  });

  it('gives up after 10 seconds and clears the source', async () => {
    vi.useFakeTimers();
    FakeImage.outcome = 'never';
    const loading = loadLogoImage(PNG);
    const settled = expect(loading).rejects.toThrow('Logo belum dapat dibaca. Coba unggah gambar lain.');
    await vi.advanceTimersByTimeAsync(9_999);
    expect(FakeImage.created[0].src).toBe(PNG);
    await vi.advanceTimersByTimeAsync(1);
    await settled;
    expect(FakeImage.created[0].src).toBe('');
  });
});

describe('loadReceiptLogoRaster', () => {
  it('is nothing when the design shows no logo or has none', async () => {
    expect(await loadReceiptLogoRaster({ showLogo: false, logoDataUrl: PNG })).toBeNull();
    expect(await loadReceiptLogoRaster({ showLogo: true, logoDataUrl: null })).toBeNull();
    expect(await loadReceiptLogoRaster({ showLogo: true, logoDataUrl: 'data:image/jpeg;base64,AAAA' })).toBeNull();
    expect(await loadReceiptLogoRaster(undefined)).toBeNull();
    expect(FakeImage.created).toHaveLength(0);
  });

  it('draws the image unscaled and thresholds its pixels', async () => {
    // Left half black, right half white, on both rows.
    const { canvas, drawn } = fakeCanvas((w, h) =>
      Uint8ClampedArray.from({ length: w * h * 4 }, (_, i) => (i % 4 === 3 ? 255 : (i >> 2) % w < w / 2 ? 0 : 255)),
    );
    const raster = await loadReceiptLogoRaster({ showLogo: true, logoDataUrl: PNG });
    expect(raster).toEqual({ width: 8, height: 2, data: Uint8Array.of(0xf0, 0xf0) });
    expect([canvas.width, canvas.height]).toEqual([8, 2]);
    expect(drawn).toEqual([[FakeImage.created[0], 0, 0]]);
  });

  it.each([
    [257, 10],
    [10, 161],
    [0, 10],
  ])('refuses a stored logo of %i x %i', async (width, height) => {
    FakeImage.size = { width, height };
    fakeCanvas(() => new Uint8ClampedArray(0));
    await expect(loadReceiptLogoRaster({ logoDataUrl: PNG })).rejects.toThrow(
      'Logo struk tidak valid. Unggah ulang di Pengaturan → Desain Struk.',
    );
  });

  it('fails without a 2D drawing context', async () => {
    fakeCanvas(() => new Uint8ClampedArray(0), false);
    await expect(loadReceiptLogoRaster({ logoDataUrl: PNG })).rejects.toThrow('Perangkat tidak dapat memproses logo struk.');
  });
});
