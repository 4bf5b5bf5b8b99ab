// A stand-in of the browser's Web Serial: ports that record what is written to them and when.
import type { SerialLike, SerialPortInfoLike, SerialPortLike } from '@/features/printing/transports/webSerialTypes';

export class FakeSerialPort implements SerialPortLike {
  writable: WritableStream<Uint8Array> | null = null;
  readonly chunks: { bytes: Uint8Array; at: number }[] = [];
  released = 0;
  closed = false;
  forgotten = false;
  openCalls: { baudRate: number }[] = [];
  /** When set, open() waits for this promise instead of finishing at once. */
  openGate: Promise<void> | null = null;

  constructor(private readonly info: SerialPortInfoLike = {}) {}

  getInfo(): SerialPortInfoLike {
    return this.info;
  }

  async open(options: { baudRate: number }): Promise<void> {
    this.openCalls.push(options);
    if (this.writable) throw new DOMException('The port is already open.', 'InvalidStateError');
    if (this.openGate) await this.openGate;
    this.makeWritable();
  }

  makeWritable(): void {
    // eslint-disable-next-line @typescript-eslint/no-this-alias -- the stream's callbacks report to this fake port
    const port = this;
    const stream = new WritableStream<Uint8Array>({
      write(chunk) {
        port.chunks.push({ bytes: chunk.slice(), at: Date.now() });
      },
    });
    const getWriter = stream.getWriter.bind(stream);
    stream.getWriter = () => {
      const writer = getWriter();
      const release = writer.releaseLock.bind(writer);
      writer.releaseLock = () => {
        port.released += 1;
        release();
      };
      return writer;
    };
    this.writable = stream;
  }

  async close(): Promise<void> {
    this.closed = true;
    this.writable = null;
  }

  async forget(): Promise<void> {
    this.forgotten = true;
  }

  written(): number[] {
    return this.chunks.flatMap((chunk) => Array.from(chunk.bytes));
  }
}

export class FakeSerial implements SerialLike {
  granted: FakeSerialPort[];
  nextChoice: FakeSerialPort | null = null;
  requestCalls = 0;

  constructor(granted: FakeSerialPort[] = []) {
    this.granted = [...granted];
  }

  async getPorts(): Promise<SerialPortLike[]> {
    return this.granted.filter((port) => !port.forgotten);
  }

  async requestPort(): Promise<SerialPortLike> {
    this.requestCalls += 1;
    const port = this.nextChoice;
    if (!port) throw new DOMException('No port selected by the user.', 'NotFoundError');
    if (!this.granted.includes(port)) this.granted.push(port);
    return port;
  }
}

export function installFakeSerial(serial: FakeSerial | null, bluetooth = false): void {
  Object.defineProperty(navigator, 'serial', { value: serial ?? undefined, configurable: true });
  Object.defineProperty(navigator, 'bluetooth', { value: bluetooth ? {} : undefined, configurable: true });
}
