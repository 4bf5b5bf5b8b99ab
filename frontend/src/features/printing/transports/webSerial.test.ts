// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPreferredPrinter } from '@/features/printing/printerChoice/preferredPrinter';
import { FakeSerial, FakeSerialPort, installFakeSerial } from '@/features/printing/testSupport/fakeSerial';
import { printerA, resetPrinting } from '@/features/printing/testSupport/resetPrinting';
import { PRINT_SCOPE_CHANGED } from '@/features/printing/printScope';
import { connectReceiptPrinter, disconnectReceiptPrinters, listReceiptPrinters, NO_WEB_SERIAL } from './printers';
import { sendEscPos } from './sendEscPos';
import { printTransportState } from './transportState';
import {
  EXCLUDED_PORT_CHOSEN,
  SERIAL_NOT_WRITABLE,
  SERIAL_OPEN_TOO_SLOW,
  SERIAL_PORT_NOT_OPEN,
  openSerialPortForPrinting,
} from './webSerial';

const AUDIO_SINK = '0000110b-0000-1000-8000-00805f9b34fb';

beforeEach(resetPrinting);

async function connectedPort(info = { usbVendorId: 0x0416, usbProductId: 0x5011 }) {
  const port = new FakeSerialPort(info);
  const serial = new FakeSerial();
  serial.nextChoice = port;
  installFakeSerial(serial);
  await connectReceiptPrinter();
  return { port, serial };
}

describe('Web Serial listing', () => {
  it('is empty without granted ports, and shows the port chosen through the chooser afterwards', async () => {
    const serial = new FakeSerial();
    installFakeSerial(serial);
    expect(await listReceiptPrinters()).toEqual([]);
    serial.nextChoice = new FakeSerialPort({ usbVendorId: 1046, usbProductId: 20497 });
    await connectReceiptPrinter();
    expect(serial.nextChoice.openCalls).toEqual([{ baudRate: 9600 }]);
    const listed = [{ id: 'web-serial:1046:20497:0', name: 'Printer thermal 0416:5011', connection: 'Serial' }];
    expect(await listReceiptPrinters()).toEqual(listed);
    expect(loadPreferredPrinter()).toEqual(listed[0]);
  });

  it('names ports, counts only printers and hides excluded Bluetooth classes', async () => {
    installFakeSerial(
      new FakeSerial([
        new FakeSerialPort({ bluetoothServiceClassId: AUDIO_SINK.toUpperCase() }),
        new FakeSerialPort({}),
        new FakeSerialPort({ usbVendorId: 0x1a86 }),
        new FakeSerialPort({ bluetoothServiceClassId: 0x1124 }),
        new FakeSerialPort({ bluetoothServiceClassId: '00001101-0000-1000-8000-00805f9b34fb' }),
      ]),
    );
    expect(await listReceiptPrinters()).toEqual([
      { id: 'web-serial:0:0:0', name: 'Printer struk 1', connection: 'Serial' },
      { id: 'web-serial:6790:0:1', name: 'Printer thermal 1a86:----', connection: 'Serial' },
      { id: 'web-serial:0:0:2', name: 'Printer struk 3', connection: 'Serial' },
    ]);
  });

  it('refuses and forgets an excluded port chosen in the chooser', async () => {
    const port = new FakeSerialPort({ bluetoothServiceClassId: AUDIO_SINK });
    const serial = new FakeSerial();
    serial.nextChoice = port;
    installFakeSerial(serial);
    await expect(connectReceiptPrinter()).rejects.toThrow(EXCLUDED_PORT_CHOSEN);
    expect(port.forgotten).toBe(true);
    expect(port.openCalls).toEqual([]);
  });

  it('passes the chooser cancellation on unchanged', async () => {
    installFakeSerial(new FakeSerial());
    await expect(connectReceiptPrinter()).rejects.toMatchObject({ name: 'NotFoundError' });
  });

  it('fails to connect in a browser without Web Serial', async () => {
    await expect(connectReceiptPrinter()).rejects.toThrow(NO_WEB_SERIAL);
  });

  it('returns the listing without a chooser while the port is open', async () => {
    const { serial } = await connectedPort();
    expect(await connectReceiptPrinter()).toHaveLength(1);
    expect(serial.requestCalls).toBe(1);
  });
});

describe('opening a port', () => {
  it('gives up after 12 s, and a later open of the now writable port counts as done', async () => {
    vi.useFakeTimers();
    const port = new FakeSerialPort();
    port.openGate = new Promise(() => {});
    const opening = openSerialPortForPrinting(port);
    const failed = expect(opening).rejects.toThrow(SERIAL_OPEN_TOO_SLOW);
    await vi.advanceTimersByTimeAsync(11_999);
    expect(port.openCalls).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await failed;
    port.makeWritable();
    await expect(openSerialPortForPrinting(port)).resolves.toBeUndefined();
  });

  it('passes other open errors on', async () => {
    const port = new FakeSerialPort();
    port.open = () => Promise.reject(new DOMException('Failed to open serial port.', 'NetworkError'));
    await expect(openSerialPortForPrinting(port)).rejects.toMatchObject({ name: 'NetworkError' });
  });
});

describe('writing a job', () => {
  it('sends 300 bytes unchanged as 128, 128 and 44, then waits 80 ms before releasing the writer', async () => {
    const { port } = await connectedPort();
    vi.useFakeTimers();
    const job = Uint8Array.from({ length: 300 }, (_, index) => index % 256);
    const sending = sendEscPos(printerA, job);
    await vi.advanceTimersByTimeAsync(79);
    expect(port.chunks.map((chunk) => chunk.bytes.length)).toEqual([128, 128, 44]);
    expect(port.released).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    await sending;
    expect(port.released).toBe(1);
    expect(port.written()).toEqual(Array.from(job));
  });

  it('stops between pieces when the guard falls, and releases the writer', async () => {
    const { port } = await connectedPort();
    const guard = () => port.chunks.length < 1;
    await expect(sendEscPos(printerA, new Uint8Array(300), null, guard)).rejects.toThrow(PRINT_SCOPE_CHANGED);
    expect(port.chunks).toHaveLength(1);
    expect(port.released).toBe(1);
  });

  it.each([
    ['without an open port', false, SERIAL_PORT_NOT_OPEN],
    ['on a port that stopped being writable', true, SERIAL_NOT_WRITABLE],
  ])('fails %s', async (_name, openFirst, text) => {
    if (openFirst) {
      const { port } = await connectedPort();
      // writable at the check of the transport, gone by the time the job is written
      let reads = 0;
      const stream = port.writable;
      Object.defineProperty(port, 'writable', { get: () => ((reads += 1) <= 1 ? stream : null) });
    }
    await expect(sendEscPos(printerA, Uint8Array.of(1))).rejects.toThrow(text);
  });

  it('disconnect closes and forgets every granted port and clears the belief', async () => {
    const { port, serial } = await connectedPort();
    const other = new FakeSerialPort();
    serial.granted.push(other);
    await disconnectReceiptPrinters();
    expect([port.closed, port.forgotten, other.closed, other.forgotten]).toEqual([true, true, true, true]);
    expect(printTransportState.openSerialPort).toBeNull();
    expect(loadPreferredPrinter()).toBeNull();
  });
});
