// Gathers a streamed answer's text deltas and hands them on at most once an animation frame, joined in the order
// they came: a page that renders every delta of a fast stream falls behind, each render laying the answer out anew.
export interface FrameClock {
  request: (run: () => void) => number;
  cancel: (id: number) => void;
}

const animationFrames: FrameClock = {
  request: (run) => requestAnimationFrame(() => run()),
  cancel: (id) => cancelAnimationFrame(id),
};

export interface FrameBatch {
  push: (text: string) => void;
  // Hands on what waits now (before an event that must follow the text, and when the stream ends).
  flush: () => void;
  // Forgets what waits (the page closed).
  drop: () => void;
}

export function frameBatch(apply: (text: string) => void, clock: FrameClock = animationFrames): FrameBatch {
  let pending = '';
  let frame: number | null = null;
  const cancel = () => {
    if (frame !== null) clock.cancel(frame);
    frame = null;
  };
  const flush = () => {
    cancel();
    const text = pending;
    pending = '';
    if (text !== '') apply(text);
  };
  return {
    push: (text) => {
      pending += text;
      frame ??= clock.request(() => {
        frame = null;
        flush();
      });
    },
    flush,
    drop: () => {
      cancel();
      pending = '';
    },
  };
}
