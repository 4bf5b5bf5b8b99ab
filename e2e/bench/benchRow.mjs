// One judged benchmark figure a line, in the form scripts/bench.sh gathers into its table.
import { loadavg } from 'node:os';

const round = (ratio) => (typeof ratio === 'number' && Number.isFinite(ratio) ? Math.round(ratio * 100) / 100 : null);

// `n` is the number of samples behind the figure; the load average is taken as the row is printed.
export function benchRow({ figure, value, reference, ratio, goal, met, n }) {
  const load = loadavg()[0].toFixed(1);
  console.log(`bench-row ${JSON.stringify({ figure, value, reference, ratio: round(ratio), goal, met, n, load })}`);
}

// A figure held to an absolute budget: the budget is its reference, and it meets its goal at 1.0x or less.
export function budgetRow(figure, measured, budget, unit = 'ms') {
  const ratio = measured / budget;
  benchRow({
    figure,
    value: `${Number(measured.toPrecision(3))} ${unit}`,
    reference: `${budget} ${unit} budget`,
    ratio,
    goal: '≤ 1.0x',
    met: ratio <= 1,
  });
}

// A side that could not be measured still shows in the table, as a goal not met.
export function unmeasuredRow(figure, reason) {
  benchRow({ figure, value: `not measured: ${reason}`, reference: '', ratio: null, goal: '', met: false });
}
