// Whether one engine's percentile against another's lies within run-to-run noise of its goal. A ratio of two
// p95s from a few dozen samples each rests on their two or three slowest runs, so one run's verdict could flip
// on a single slow frame. The samples of both sides are drawn again with replacement, and a goal within half
// the interquartile range of the redrawn ratios is noise: the rule the start-up benchmark applies to its runs.

const DRAWS = 2_000;

// A fixed seed: the same samples always give the same verdict.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4_294_967_296;
  };
}

const quartile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// `statistic` maps a list of samples to one number (the p95). Answers true (met), false (missed) or 'noise'.
export function ratioVerdict(samples, reference, statistic, goal) {
  const ratio = statistic(samples) / statistic(reference);
  if (samples.length < 4 || reference.length < 4) return ratio <= goal;
  const next = random(0x5eed);
  const redraw = (values) => values.map(() => values[Math.floor(next() * values.length)]);
  const ratios = Array.from({ length: DRAWS }, () => statistic(redraw(samples)) / statistic(redraw(reference))).sort((a, b) => a - b);
  const halfSpread = (quartile(ratios, 0.75) - quartile(ratios, 0.25)) / 2;
  return Math.abs(ratio - goal) <= halfSpread ? 'noise' : ratio <= goal;
}
