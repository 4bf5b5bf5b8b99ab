// Full-screen dialog of the narrow layout. It follows the visual viewport so that the
// on-screen keyboard never hides it, and stops the page behind it from scrolling.
import { useEffect, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

interface Box {
  top: number;
  height: number;
}

function viewportBox(): Box {
  const viewport = window.visualViewport;
  if (viewport) return { top: viewport.offsetTop, height: viewport.height };
  return { top: 0, height: window.innerHeight };
}

function useViewportBox(): Box {
  const [box, setBox] = useState(viewportBox);
  useEffect(() => {
    const update = () => setBox(viewportBox());
    const viewport = window.visualViewport;
    viewport?.addEventListener('resize', update);
    viewport?.addEventListener('scroll', update);
    window.addEventListener('resize', update);
    return () => {
      viewport?.removeEventListener('resize', update);
      viewport?.removeEventListener('scroll', update);
      window.removeEventListener('resize', update);
    };
  }, []);
  return box;
}

export function MobileOverlay({ label, children }: { label: string; children: ReactNode }) {
  const box = useViewportBox();
  useEffect(() => {
    const previous = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      document.body.style.overflow = previous;
    };
  }, []);
  return createPortal(
    <div
      role="dialog"
      aria-modal="true"
      aria-label={label}
      className="fixed inset-x-0 flex flex-col bg-background text-foreground md:hidden"
      style={{
        top: box.top,
        height: box.height,
        zIndex: 200,
        paddingTop: 'var(--lumaro-overlay-top)',
        paddingBottom: 'var(--lumaro-safe-bottom)',
      }}
    >
      {children}
    </div>,
    document.body,
  );
}
