// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buildTestPrintEscPos } from '@/features/printing/escpos';
import { FakeSerial, FakeSerialPort, installFakeSerial } from '@/features/printing/testSupport/fakeSerial';
import { CommandRejected, installFakeShell } from '@/features/printing/testSupport/fakeShell';
import { printerA, printerB, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { loadPreferredPrinter } from './preferredPrinter';
import * as text from './printerSettingsTexts';
import { ReceiptPrinterSettings } from './ReceiptPrinterSettings';
import { readReceiptSettings } from './receiptSettingsStore';

beforeEach(resetPrinting);
afterEach(cleanup);

function desktop(extra: Record<string, (args: unknown) => unknown> = {}) {
  return installFakeShell({
    list_thermal_printers: () => [printerA, printerB],
    thermal_status: () => ({ ok: true, connected: false, printer: null }),
    connect_thermal: (args) => [printerA, printerB].find((printer) => printer.id === (args as { printerId: string }).printerId),
    print_thermal: () => null,
    ...extra,
  });
}

// The first check of the printers has finished and the buttons are enabled.
const settled = () => waitFor(() => expect(screen.queryByText(text.CHECKING_PRINTERS.trim(), { exact: false })).toBeNull());

const list = () => within(screen.getByRole('region', { name: text.PRINTER_LIST_LABEL }));

describe('printer tab', () => {
  it('asks for a choice among several printers, then connects and tests the tapped one', async () => {
    const shell = desktop();
    render(<ReceiptPrinterSettings storeName="Toko Maju" />);
    expect(screen.getByText(text.PRINTER_TAB_INTRO.desktop)).toBeTruthy();
    await settled();
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_CONNECT }));
    expect((await screen.findByRole('alert')).textContent).toContain(text.PICK_FROM_LIST);

    fireEvent.click(list().getByRole('button', { name: /Printer B/ }));
    expect(loadPreferredPrinter()).toEqual(printerB);
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_CONNECT }));
    await screen.findByRole('button', { name: text.BUTTON_RECONNECT });
    expect(shell.calls.find((call) => call.command === 'connect_thermal')!.args).toEqual({ printerId: printerB.id });
    expect(list().getByRole('button', { name: /Printer B/ }).textContent).toContain(text.MARK_CONNECTED);

    fireEvent.change(screen.getByLabelText(text.FEED_LABEL), { target: { value: '5' } });
    expect(readReceiptSettings(printerB.id)).toEqual({ feedLines: 5, cutMode: 'none' });
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_TEST }));
    expect((await screen.findByText(text.TEST_SENT)).textContent).toBe(text.TEST_SENT);
    const sent = shell.calls.filter((call) => call.command === 'print_thermal').at(-1)!.args;
    expect(sent).toEqual({
      printerId: printerB.id,
      data: Array.from(buildTestPrintEscPos('Toko Maju', { feedLines: 5, cutMode: 'none' })),
    });
  });

  it('shows a native rejection unchanged', async () => {
    desktop({
      connect_thermal: () => {
        throw new CommandRejected('Printer tidak ditemukan.');
      },
    });
    render(<ReceiptPrinterSettings storeName="Toko Maju" />);
    await settled();
    fireEvent.click(list().getByRole('button', { name: /Printer A/ }));
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_CONNECT }));
    expect((await screen.findByRole('alert')).textContent).toBe('⚠ Printer tidak ditemukan.');
  });

  it('in a browser without granted ports opens the chooser, and connects the port chosen there', async () => {
    const serial = new FakeSerial();
    serial.nextChoice = new FakeSerialPort({ usbVendorId: 0x0416, usbProductId: 0x5011 });
    installFakeSerial(serial);
    render(<ReceiptPrinterSettings storeName="Toko Maju" />);
    await settled();
    expect(screen.getByText(text.EMPTY_LIST_HINT.browser)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_CONNECT }));
    await screen.findByRole('button', { name: text.BUTTON_RECONNECT });
    expect(serial.requestCalls).toBe(1);
    expect(list().getByRole('button', { name: /Printer thermal 0416:5011/ }).textContent).toContain(text.MARK_CONNECTED);
    expect(loadPreferredPrinter()?.id).toBe('web-serial:1046:20497:0');
  });

  it.each([
    ['a chooser closed without a choice', null, text.CHOOSER_CLOSED],
    ['nothing paired on the desktop', 'desktop', text.NOT_FOUND_ELSEWHERE],
  ] as const)('%s shows its text', async (_name, setting, shown) => {
    if (setting === 'desktop')
      installFakeShell({ list_thermal_printers: () => [], thermal_status: () => ({ ok: true, connected: false, printer: null }) });
    else installFakeSerial(new FakeSerial());
    render(<ReceiptPrinterSettings storeName="Toko Maju" />);
    await settled();
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_CONNECT }));
    expect((await screen.findByRole('alert')).textContent).toBe(`⚠ ${shown}`);
  });

  it.each([
    ['does not listen', { listening: false, error: 'cannot listen on 127.0.0.1:47821: Address already in use' }, true],
    ['listens', { listening: true, error: null }, false],
    ['has not tried yet', { listening: null, error: null }, false],
  ])('says so when the desktop print agent %s', async (_name, status, shown) => {
    desktop({ print_agent_status: () => status });
    render(<ReceiptPrinterSettings storeName="Toko Maju" />);
    await settled();
    await waitFor(() => expect(screen.queryByText(text.AGENT_UNAVAILABLE) !== null).toBe(shown));
  });

  it('removes the pairing: the list and the choice are gone', async () => {
    const shell = desktop({ disconnect_thermal: () => null });
    render(<ReceiptPrinterSettings storeName="Toko Maju" />);
    await settled();
    fireEvent.click(list().getByRole('button', { name: /Printer A/ }));
    fireEvent.click(screen.getByRole('button', { name: text.BUTTON_UNPAIR }));
    await screen.findByText(text.EMPTY_LIST);
    expect(shell.commands()).toContain('disconnect_thermal');
    expect(loadPreferredPrinter()).toBeNull();
  });
});
