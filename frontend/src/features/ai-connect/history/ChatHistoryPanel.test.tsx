// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ChatHistoryPanel, type ChatHistoryPanelProps } from './ChatHistoryPanel';
import type { ChatHistoryRecord } from './historyTypes';
import { PANEL_WIDTH_KEY } from './panelWidth';

let wide = true;
let chatAreaWidth = 0;
beforeEach(() => {
  wide = true;
  chatAreaWidth = 0;
  localStorage.clear();
  window.matchMedia = ((query: string) => ({
    matches: wide && query.includes('min-width: 1024px'),
    media: query,
    addEventListener() {},
    removeEventListener() {},
  })) as unknown as typeof window.matchMedia;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    return { width: this.tagName === 'SECTION' ? chatAreaWidth : 0 } as DOMRect;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const entry = (id: string, title: string): ChatHistoryRecord => ({ id, scope: 's', title, updatedAt: 1, version: 1, messages: [] });
const LIST = [entry('a', 'Omzet minggu ini'), entry('b', 'Stok menipis')];

function renderPanel(over: Partial<ChatHistoryPanelProps> = {}) {
  const props: ChatHistoryPanelProps = {
    open: true,
    onToggle: vi.fn(),
    onOpenConfiguration: vi.fn(),
    onStartNew: vi.fn(),
    showStartNew: true,
    history: LIST,
    activeId: 'b',
    onOpenEntry: vi.fn(),
    onDeleteEntry: vi.fn(),
    storageUnavailable: false,
    syncError: '',
    loading: false,
    syncing: false,
    onRetry: vi.fn(),
    wide,
    ...over,
  };
  const view = render(
    <section>
      <ChatHistoryPanel {...props} />
    </section>,
  );
  return { props, view };
}
const handle = () => screen.getByRole('separator', { name: 'Ubah lebar riwayat chat' });

describe('ChatHistoryPanel contents', () => {
  it('lists the kept chats with their open and delete buttons, the open chat marked', () => {
    const { props } = renderPanel();
    expect(screen.getByRole('complementary', { name: 'Riwayat chat AI' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Riwayat chat' })).toBeTruthy();
    const open = screen.getByRole('button', { name: 'Buka chat: Stok menipis' });
    expect(open.getAttribute('aria-current')).toBe('true');
    expect(open.getAttribute('title')).toBe('Stok menipis');
    expect(screen.getByRole('button', { name: 'Buka chat: Omzet minggu ini' }).getAttribute('aria-current')).toBeNull();
    fireEvent.click(open);
    fireEvent.click(screen.getByRole('button', { name: 'Hapus chat: Omzet minggu ini' }));
    fireEvent.click(screen.getByRole('button', { name: 'Mulai chat baru' }));
    fireEvent.click(screen.getByRole('button', { name: 'Konfigurasi' }));
    expect(props.onOpenEntry).toHaveBeenCalledWith(LIST[1]);
    expect(props.onDeleteEntry).toHaveBeenCalledWith(LIST[0]);
    expect(props.onStartNew).toHaveBeenCalled();
    expect(props.onOpenConfiguration).toHaveBeenCalled();
  });

  it.each<[string, Partial<ChatHistoryPanelProps>, string]>([
    ['loading', { loading: true }, 'Memuat riwayat…'],
    ['empty', { history: [] }, 'Percakapan Anda akan muncul di sini.'],
  ])('shows the %s state', (_name, over, text) => {
    renderPanel(over);
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryByRole('button', { name: /^Buka chat: / })).toBeNull();
  });

  it.each<[string, Partial<ChatHistoryPanelProps>, string, boolean]>([
    ['the sync error with its retry', { storageUnavailable: true, syncError: 'Riwayat belum tersinkron. Coba.', syncing: true }, 'Riwayat belum tersinkron. Coba.', true],
    ['the saving state', { syncing: true }, 'Menyinkronkan riwayat…', true],
    ['the note on what is kept', {}, '30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.', false],
  ])('notes %s', (_name, over, text, isStatus) => {
    const { props } = renderPanel(over);
    const note = screen.getByText(text);
    expect(note.closest('[role="status"]') !== null).toBe(isStatus);
    const retry = screen.queryByRole('button', { name: 'Coba sinkronkan lagi' });
    expect(retry !== null).toBe(Boolean(over.syncError));
    if (retry) {
      fireEvent.click(retry);
      expect(props.onRetry).toHaveBeenCalled();
    }
  });

  it('is an icon rail when closed on a wide screen, and absent when closed on a narrow one', () => {
    renderPanel({ open: false, showStartNew: false });
    expect(screen.getByRole('button', { name: 'Buka riwayat chat' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Konfigurasi' }).textContent).toBe('');
    expect(screen.queryByRole('button', { name: 'Mulai chat baru' })).toBeNull();
    expect(screen.queryByRole('separator')).toBeNull();
    expect(screen.queryByText('Percakapan Anda akan muncul di sini.')).toBeNull();
    cleanup();
    wide = false;
    renderPanel({ open: false });
    expect(screen.queryByRole('complementary')).toBeNull();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('ChatHistoryPanel width', () => {
  it.each([
    ['no stored value', null, 224],
    ['a stored value in range', '300', 300],
    ['a stored value above the range', '500', 224],
    ['a stored value below the range', '100', 224],
    ['a stored text that is no number', 'abc', 224],
  ])('starts from %s', (_name, stored, width) => {
    if (stored !== null) localStorage.setItem(PANEL_WIDTH_KEY, stored);
    renderPanel();
    expect(handle().getAttribute('aria-valuenow')).toBe(String(width));
    expect(handle().getAttribute('aria-valuemin')).toBe('192');
  });

  it('keeps the conversation 320 px of a 600 px chat area, and End goes to that maximum', () => {
    chatAreaWidth = 600;
    localStorage.setItem(PANEL_WIDTH_KEY, '400');
    renderPanel();
    expect(handle().getAttribute('aria-valuemax')).toBe('280');
    expect(handle().getAttribute('aria-valuenow')).toBe('280');
    fireEvent.keyDown(handle(), { key: 'Home' });
    expect(handle().getAttribute('aria-valuenow')).toBe('192');
    fireEvent.keyDown(handle(), { key: 'End' });
    expect(handle().getAttribute('aria-valuenow')).toBe('280');
    expect(localStorage.getItem(PANEL_WIDTH_KEY)).toBe('280');
  });

  it('moves by 16 with the arrow keys, and a double click resets and stores 224', () => {
    renderPanel();
    fireEvent.keyDown(handle(), { key: 'ArrowRight' });
    fireEvent.keyDown(handle(), { key: 'ArrowRight' });
    expect(localStorage.getItem(PANEL_WIDTH_KEY)).toBe('256');
    fireEvent.keyDown(handle(), { key: 'ArrowLeft' });
    expect(handle().getAttribute('aria-valuenow')).toBe('240');
    fireEvent.doubleClick(handle());
    expect(handle().getAttribute('aria-valuenow')).toBe('224');
    expect(localStorage.getItem(PANEL_WIDTH_KEY)).toBe('224');
  });

  it('keeps a finished drag, and puts the width back after Escape, without storing it', () => {
    renderPanel();
    fireEvent.pointerDown(handle(), { button: 0, buttons: 1, pointerId: 1, clientX: 100 });
    expect(document.body.style.cursor).toBe('col-resize');
    fireEvent.pointerMove(handle(), { buttons: 1, pointerId: 1, clientX: 150 });
    expect(handle().getAttribute('aria-valuenow')).toBe('274');
    fireEvent.pointerUp(handle(), { pointerId: 1, clientX: 150 });
    expect(localStorage.getItem(PANEL_WIDTH_KEY)).toBe('274');
    expect(document.body.style.cursor).toBe('');

    fireEvent.pointerDown(handle(), { button: 0, buttons: 1, pointerId: 2, clientX: 100 });
    fireEvent.pointerMove(handle(), { buttons: 1, pointerId: 2, clientX: 900 });
    expect(handle().getAttribute('aria-valuenow')).toBe('420');
    fireEvent.keyDown(handle(), { key: 'Escape' });
    expect(handle().getAttribute('aria-valuenow')).toBe('274');
    expect(localStorage.getItem(PANEL_WIDTH_KEY)).toBe('274');
    expect(document.body.style.userSelect).toBe('');
    // A move of another pointer, or a press of another button, does not drag.
    fireEvent.pointerDown(handle(), { button: 2, buttons: 2, pointerId: 3, clientX: 100 });
    fireEvent.pointerMove(handle(), { buttons: 2, pointerId: 3, clientX: 200 });
    expect(handle().getAttribute('aria-valuenow')).toBe('274');
  });
});

describe('ChatHistoryPanel on a narrow screen', () => {
  function Harness() {
    const [open, setOpen] = useState(false);
    return (
      <section>
        <button type="button" aria-label="Buka riwayat chat" onClick={() => setOpen(true)}>
          Riwayat chat
        </button>
        <ChatHistoryPanel
          open={open}
          onToggle={() => setOpen((o) => !o)}
          onOpenConfiguration={() => {}}
          onStartNew={() => {}}
          showStartNew={false}
          history={LIST}
          activeId=""
          onOpenEntry={() => {}}
          onDeleteEntry={() => {}}
          storageUnavailable={false}
          syncError=""
          loading={false}
          syncing={false}
          onRetry={() => {}}
          wide={false}
        />
      </section>
    );
  }

  it('opens as a modal that holds the focus, closes with Escape and gives the focus back', async () => {
    wide = false;
    render(<Harness />);
    const opener = screen.getByRole('button', { name: 'Buka riwayat chat' });
    opener.focus();
    fireEvent.click(opener);
    const dialog = screen.getByRole('dialog', { name: 'Riwayat chat AI' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    const buttons = [...dialog.querySelectorAll('button')];
    expect(document.activeElement).toBe(buttons[0]);
    expect(buttons[0].getAttribute('aria-label')).toBe('Tutup riwayat chat');
    fireEvent.keyDown(document, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(buttons.at(-1));
    fireEvent.keyDown(document, { key: 'Tab' });
    expect(document.activeElement).toBe(buttons[0]);
    expect(screen.getByRole('button', { name: 'Tutup panel riwayat' })).toBeTruthy();

    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expect(document.activeElement).toBe(opener);
  });

  it('closes from its dimmed backdrop', () => {
    wide = false;
    render(<Harness />);
    fireEvent.click(screen.getByRole('button', { name: 'Buka riwayat chat' }));
    fireEvent.click(screen.getByRole('button', { name: 'Tutup panel riwayat' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
