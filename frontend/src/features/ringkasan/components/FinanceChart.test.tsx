// @vitest-environment jsdom
// The trend chart follows its plot's size in the same frame as the layout that changed it.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TrendRow } from '../trendRows';
import { FinanceChart } from './FinanceChart';

// jsdom lays nothing out: the plot's size is its inline style, and the observer is called by hand.
let notifyResize: () => void = () => {};
class ManualResizeObserver {
  constructor(private readonly callback: () => void) {}
  observe() {
    notifyResize = () => this.callback();
  }
  disconnect() {
    notifyResize = () => {};
  }
}

const rows: TrendRow[] = ['2024-03-01', '2024-03-02', '2024-03-03', '2024-03-04'].map((date, index) => ({
  date,
  label: date,
  revenue: 100_000 * (index + 1),
  profit: 40_000 * (index + 1),
  expense: 20_000 * (4 - index),
}));

const drawnPaths = (plot: HTMLElement) => [...plot.querySelectorAll('svg path')].map((path) => path.getAttribute('d'));

function resizePlot(plot: HTMLElement, width: number) {
  plot.style.width = `${width}px`;
  plot.style.height = '200px';
  notifyResize();
}

beforeEach(() => {
  vi.stubGlobal('ResizeObserver', ManualResizeObserver);
  // No canvas in jsdom: ECharts measures its labels by estimate instead.
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('trend chart resize', () => {
  it.each([
    ['wider', 400, 640],
    ['narrower', 640, 360],
  ])('redraws its lines at once when the plot gets %s', (_, from, to) => {
    render(<FinanceChart currentPeriodData={{ data: rows }} />);
    const plot = screen.getByTestId('finance-chart-plot');
    resizePlot(plot, from);
    const before = drawnPaths(plot);
    expect(before.length).toBeGreaterThan(0);

    resizePlot(plot, to);

    // Nothing waits for an animation frame: the drawing already fits the new width.
    expect(plot.querySelector('svg')?.getAttribute('width')).toBe(String(to));
    expect(drawnPaths(plot)).not.toEqual(before);
  });
});
