// The HTML receipt of the sample sale in a sandboxed frame at the paper's width, scaled down to fit its column.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { normalizeReceiptDesign, type ReceiptDesign } from '@/features/printing/escpos';
import { receiptHtmlDocument } from '@/features/printing/html/receiptHtml';
import { PREVIEW_FRAME_TITLE } from './designTexts';
import { sampleReceiptTransaction } from './sampleReceipt';

const CSS_PIXELS_PER_MM = 96 / 25.4;
export const PREVIEW_HEIGHT = 540;

export interface ReceiptPreviewProps {
  storeName: string;
  design: Partial<ReceiptDesign>;
}

/** Never more than 1: the preview is only ever reduced. */
function useFitScale(pageWidth: number) {
  const container = useRef<HTMLDivElement>(null);
  const [available, setAvailable] = useState<number | null>(null);
  useLayoutEffect(() => {
    const element = container.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(([entry]) => setAvailable(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const scale = available && available > 0 ? Math.min(1, available / pageWidth) : 1;
  return { container, scale };
}

export function ReceiptPreview({ storeName, design }: ReceiptPreviewProps) {
  const pageWidth = normalizeReceiptDesign(design).paperWidth * CSS_PIXELS_PER_MM;
  const { container, scale } = useFitScale(pageWidth);
  const document = useMemo(() => {
    try {
      return receiptHtmlDocument(sampleReceiptTransaction, storeName, design);
    } catch {
      return '';
    }
  }, [storeName, design]);
  return (
    <div ref={container} className="w-full overflow-hidden" style={{ height: PREVIEW_HEIGHT * scale }}>
      <iframe
        title={PREVIEW_FRAME_TITLE}
        sandbox=""
        srcDoc={document}
        className="origin-top-left border-0 bg-white"
        style={{ width: pageWidth, height: PREVIEW_HEIGHT, transform: `scale(${scale})` }}
      />
    </div>
  );
}
