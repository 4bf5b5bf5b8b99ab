// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useExport, type ExportTask } from './useExport';

// A task that waits until the test ends it, and notes the signal it was given.
function heldTask() {
  let finish!: (error?: unknown) => void;
  const seen: { signal: AbortSignal | null } = { signal: null };
  const task: ExportTask = (signal) => {
    seen.signal = signal;
    return new Promise<void>((resolve, reject) => {
      finish = (error) => (error === undefined ? resolve() : reject(error));
    });
  };
  return { task, seen, finish: (error?: unknown) => act(async () => finish(error)) };
}

function start(key = 'a') {
  return renderHook(({ current }) => useExport(current), { initialProps: { current: key } });
}

describe('useExport', () => {
  it('runs one export at a time and returns to rest when it ends', async () => {
    const { result } = start();
    const first = heldTask();
    const second = heldTask();
    act(() => void result.current.runExport(first.task));
    expect(result.current.exporting).toBe(true);
    act(() => void result.current.runExport(second.task));
    expect(second.seen.signal).toBeNull();
    await first.finish();
    expect(result.current).toMatchObject({ exporting: false, exportError: '' });
  });

  it.each([
    ['the failure text', new Error('Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.'), 'Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.'],
    ['the default text for a failure without one', new Error(''), 'Laporan belum dapat diunduh.'],
    ['the default text for a thrown value', 'boom', 'Laporan belum dapat diunduh.'],
  ])('shows %s', async (_case, failure, text) => {
    const { result } = start();
    const held = heldTask();
    act(() => void result.current.runExport(held.task));
    await held.finish(failure);
    expect(result.current).toMatchObject({ exporting: false, exportError: text });
  });

  it('clears the last error when the next export starts', async () => {
    const { result } = start();
    const failing = heldTask();
    act(() => void result.current.runExport(failing.task));
    await failing.finish(new Error('gagal'));
    const next = heldTask();
    act(() => void result.current.runExport(next.task));
    expect(result.current.exportError).toBe('');
  });

  it('aborts on a key change, back to rest with no error, and the late end changes nothing', async () => {
    const { result, rerender } = start('a');
    const held = heldTask();
    act(() => void result.current.runExport(held.task));
    rerender({ current: 'b' });
    expect(held.seen.signal?.aborted).toBe(true);
    expect(result.current).toMatchObject({ exporting: false, exportError: '' });
    // A new export may start at once; the aborted one's failure then must not touch it.
    const next = heldTask();
    act(() => void result.current.runExport(next.task));
    await held.finish(new DOMException('aborted', 'AbortError'));
    expect(result.current).toMatchObject({ exporting: true, exportError: '' });
  });

  it('clears an error on a key change', async () => {
    const { result, rerender } = start('a');
    const held = heldTask();
    act(() => void result.current.runExport(held.task));
    await held.finish(new Error('gagal'));
    rerender({ current: 'b' });
    expect(result.current.exportError).toBe('');
  });

  it('aborts when the page goes away', () => {
    const { result, unmount } = start();
    const held = heldTask();
    act(() => void result.current.runExport(held.task));
    unmount();
    expect(held.seen.signal?.aborted).toBe(true);
  });

  it('ends silently when cancelled', async () => {
    const { result } = start();
    const held = heldTask();
    act(() => void result.current.runExport(held.task));
    act(() => result.current.cancelExport());
    expect(held.seen.signal?.aborted).toBe(true);
    await held.finish(new Error('aborted'));
    expect(result.current).toMatchObject({ exporting: false, exportError: '' });
  });
});
