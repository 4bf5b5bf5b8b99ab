// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildReceiptEscPos, defaultReceiptDesign, normalizeReceiptDesign } from '@/features/printing/escpos';
import { savePreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { installFakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import * as text from './designTexts';
import { sampleReceiptTransaction } from './sampleReceipt';

interface StoreRecord {
  id: string;
  name: string;
  metadata: string | null;
}

// The store API: one record; a read can be made to see a description another tab wrote meanwhile.
const api = {
  record: { id: 'toko-1', name: 'Toko Roti', metadata: null } as StoreRecord,
  patches: [] as unknown[],
  failPatch: false,
};
vi.mock('@/lib/api/organizations', () => ({
  getOrganization: async () => ({ ...api.record }),
  updateOrganization: async (_id: string, body: { metadata: string }) => {
    if (api.failPatch) throw new Error('Failed to update organization');
    api.patches.push(JSON.parse(body.metadata));
    api.record = { ...api.record, metadata: body.metadata };
    return { ...api.record };
  },
}));

const logoResults: { resolve: (url: string) => void; reject: (error: Error) => void }[] = [];
vi.mock('./prepareReceiptLogo', () => ({
  prepareReceiptLogo: () => new Promise<string>((resolve, reject) => logoResults.push({ resolve, reject })),
}));

const { ReceiptDesignEditor } = await import('./ReceiptDesignEditor');

const LOGO_A = 'data:image/png;base64,AAAA';
const LOGO_B = 'data:image/png;base64,BBBB';

function renderEditor(metadata: unknown) {
  const onSaved = vi.fn();
  const view = render(<ReceiptDesignEditor store={{ id: 'toko-1', name: 'Toko Roti', metadata }} onSaved={onSaved} />);
  return { onSaved, view };
}

const button = (name: string) => screen.getByRole<HTMLButtonElement>('button', { name });
const chooseFile = () =>
  fireEvent.change(screen.getByLabelText(text.LOGO_INPUT_LABEL), {
    target: { files: [new File(['x'], 'logo.png', { type: 'image/png' })] },
  });
const previewDocument = () =>
  new DOMParser().parseFromString(screen.getByTitle(text.PREVIEW_FRAME_TITLE).getAttribute('srcdoc')!, 'text/html');

beforeEach(() => {
  resetPrinting();
  api.record = { id: 'toko-1', name: 'Toko Roti', metadata: null };
  api.patches = [];
  api.failPatch = false;
  logoResults.length = 0;
});
afterEach(cleanup);

describe('receipt design editor', () => {
  it('saves the working copy into freshly read metadata, keeping what others wrote meanwhile', async () => {
    const published = { description: 'Roti', receiptDesign: { footer: 'Sampai besok' } };
    api.record.metadata = JSON.stringify({ description: 'Roti dan kue', theme: 'gelap', receiptDesign: published.receiptDesign });
    const { onSaved } = renderEditor(published);
    expect(screen.getByLabelText<HTMLTextAreaElement>(text.FOOTER_LABEL).value).toBe('Sampai besok');
    expect(button(text.BUTTON_SAVE).disabled).toBe(true);

    fireEvent.change(screen.getByLabelText(text.PAPER_LABEL), { target: { value: '80' } });
    fireEvent.change(screen.getByLabelText(text.ADDRESS_LABEL), { target: { value: 'Jl. Kenanga 3\nBandung' } });
    expect(button(text.BUTTON_SAVE).disabled).toBe(false);
    // The preview follows the working copy before anything is saved.
    expect(previewDocument().querySelector('article')!.getAttribute('style')).toBe('width: 72mm;');
    expect(previewDocument().querySelector('.lumaro-receipt__details')!.textContent).toBe('Jl. Kenanga 3\nBandung');
    expect(screen.getByText(text.previewCaption(80))).toBeTruthy();

    fireEvent.click(button(text.BUTTON_SAVE));
    expect((await screen.findByRole('status')).textContent).toBe(text.DESIGN_SAVED);
    expect(api.patches).toEqual([
      {
        description: 'Roti dan kue',
        theme: 'gelap',
        receiptDesign: normalizeReceiptDesign({ paperWidth: 80, address: 'Jl. Kenanga 3\nBandung', footer: 'Sampai besok' }),
      },
    ]);
    expect(onSaved).toHaveBeenCalledTimes(1);
    expect(button(text.BUTTON_SAVE).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText(text.CONTACT_LABEL), { target: { value: 'WA 0812' } });
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('keeps the working copy when the save fails', async () => {
    api.failPatch = true;
    renderEditor(null);
    fireEvent.change(screen.getByLabelText(text.FOOTER_LABEL), { target: { value: 'Salam' } });
    fireEvent.click(button(text.BUTTON_SAVE));
    expect((await screen.findByRole('alert')).textContent).toBe(text.DESIGN_SAVE_FAILED);
    expect(screen.getByLabelText<HTMLTextAreaElement>(text.FOOTER_LABEL).value).toBe('Salam');
    expect(button(text.BUTTON_SAVE).disabled).toBe(false);
  });

  it('disables the whole form while a logo is processed, takes no other file meanwhile, and keeps the logo on a failure', async () => {
    renderEditor(null);
    expect(button(text.LOGO_UPLOAD)).toBeTruthy();
    chooseFile();
    for (const control of [button(text.LOGO_PROCESSING), screen.getByLabelText(text.ADDRESS_LABEL), button(text.BUTTON_SAMPLE)]) {
      expect(control.matches(':disabled')).toBe(true);
    }
    await act(async () => logoResults[0].resolve(LOGO_A));
    expect(screen.getByRole<HTMLImageElement>('img', { name: text.LOGO_ALT }).getAttribute('src')).toBe(LOGO_A);
    expect(screen.getByLabelText<HTMLInputElement>(text.SHOW_LOGO).checked).toBe(true);

    chooseFile();
    chooseFile();
    expect(logoResults).toHaveLength(2);
    await act(async () => logoResults[1].reject(new Error('Logo terlalu rumit. Gunakan gambar yang lebih sederhana.')));
    expect((await screen.findByRole('alert')).textContent).toBe('Logo terlalu rumit. Gunakan gambar yang lebih sederhana.');
    expect(screen.getByRole<HTMLImageElement>('img', { name: text.LOGO_ALT }).getAttribute('src')).toBe(LOGO_A);
    expect(button(text.LOGO_REPLACE).matches(':disabled')).toBe(false);
  });

  it('drops a logo that finishes after the editor has gone', async () => {
    const { view } = renderEditor(null);
    chooseFile();
    view.unmount();
    await act(async () => logoResults[0].resolve(LOGO_B));
    renderEditor(null);
    expect(screen.queryByRole('img', { name: text.LOGO_ALT })).toBeNull();
  });

  it('removes the logo without touching the switch, and "Desain awal" brings back every default', async () => {
    renderEditor({ receiptDesign: { logoDataUrl: LOGO_A, showLogo: false, footer: 'x', paperWidth: 80 } });
    expect(screen.getByLabelText<HTMLInputElement>(text.SHOW_LOGO).checked).toBe(false);
    fireEvent.click(button(text.LOGO_REMOVE));
    expect(screen.queryByRole('img', { name: text.LOGO_ALT })).toBeNull();
    expect(screen.queryByLabelText(text.SHOW_LOGO)).toBeNull();
    fireEvent.click(button(text.BUTTON_DEFAULTS));
    expect(screen.getByLabelText<HTMLSelectElement>(text.PAPER_LABEL).value).toBe('58');
    expect(screen.getByLabelText<HTMLTextAreaElement>(text.FOOTER_LABEL).value).toBe(defaultReceiptDesign.footer);
    expect(button(text.BUTTON_SAVE).disabled).toBe(false);
    expect(api.patches).toEqual([]);
  });

  it('prints the unsaved working copy as the sample', async () => {
    const shell = installFakeShell({ print_thermal: () => null });
    savePreferredPrinter(printerA);
    renderEditor(null);
    fireEvent.change(screen.getByLabelText(text.CONTACT_LABEL), { target: { value: 'WA 0812-1' } });
    fireEvent.click(button(text.BUTTON_SAMPLE));
    await waitFor(() => expect(shell.commands()).toEqual(['print_thermal']));
    await waitFor(() => expect(button(text.BUTTON_SAMPLE).disabled).toBe(false));
    const working = { ...defaultReceiptDesign, contact: 'WA 0812-1' };
    expect((shell.calls[0].args as { data: number[] }).data).toEqual(
      Array.from(buildReceiptEscPos(sampleReceiptTransaction, 'Toko Roti', { feedLines: 2, cutMode: 'none' }, working, null)),
    );
    expect(within(document.body).queryByRole('alert')).toBeNull();
  });

  it('shows why the sample did not print', async () => {
    installFakeShell({ list_thermal_printers: () => [] });
    renderEditor(null);
    fireEvent.click(button(text.BUTTON_SAMPLE));
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.',
    );
  });
});
