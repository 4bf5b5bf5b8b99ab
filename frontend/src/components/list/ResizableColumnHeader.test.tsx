// @vitest-environment jsdom
import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ResizableColumnHeader, RESIZE_HANDLE_TITLE } from './ResizableColumnHeader';

afterEach(cleanup);

function header(onResize = vi.fn()) {
  const view = render(
    <table>
      <thead>
        <tr>
          <ResizableColumnHeader columnId="stok" width={100} minWidth={80} maxWidth={200} onResize={onResize} isHeader>
            Stok
          </ResizableColumnHeader>
        </tr>
      </thead>
    </table>,
  );
  return { ...view, onResize, handle: view.getByTitle(RESIZE_HANDLE_TITLE) };
}

describe('dragging a column edge', () => {
  it('holds the width between the bounds and stops at release', () => {
    const { handle, onResize } = header();
    fireEvent.mouseDown(handle, { clientX: 500 });
    expect(document.body.style.cursor).toBe('col-resize');
    expect(document.body.style.userSelect).toBe('none');
    fireEvent.mouseMove(document, { clientX: 530 });
    fireEvent.mouseMove(document, { clientX: 2_000 });
    fireEvent.mouseMove(document, { clientX: 0 });
    expect(onResize.mock.calls).toEqual([
      ['stok', 130],
      ['stok', 200],
      ['stok', 80],
    ]);
    fireEvent.mouseUp(document);
    fireEvent.mouseMove(document, { clientX: 600 });
    expect(onResize).toHaveBeenCalledTimes(3);
    expect(document.body.style.cursor).toBe('');
    expect(document.body.style.userSelect).toBe('');
  });

  it('leaves no listener and gives the pointer back when the cell goes away mid-drag', () => {
    const { handle, onResize, unmount } = header();
    fireEvent.mouseDown(handle, { clientX: 500 });
    unmount();
    fireEvent.mouseMove(document, { clientX: 540 });
    expect(onResize).not.toHaveBeenCalled();
    expect(document.body.style.cursor).toBe('');
  });
});
