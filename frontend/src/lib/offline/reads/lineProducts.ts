// The product of every sale line as a small dense number (a slot), worked out the first time a summary
// reads that sale; later summaries of the same copy find a line's product total by slot, not by lookup.
import type { Transaction } from '@/lib/api/records';

export class LineProducts {
  // Sale i's lines have their slots at slots[start[i]] .. slots[start[i + 1] - 1], in line order.
  private readonly start: Int32Array;
  readonly slots: Int32Array;
  private readonly done: Uint8Array;
  private readonly slotOfProduct = new Map<number, number>();

  constructor(private readonly sales: readonly Transaction[]) {
    this.start = new Int32Array(sales.length + 1);
    for (let i = 0; i < sales.length; i++) this.start[i + 1] = this.start[i] + (sales[i].items?.length ?? 0);
    this.slots = new Int32Array(this.start[sales.length]);
    this.done = new Uint8Array(sales.length);
  }

  // Where sale i's slots begin, after working them out if no summary has read the sale yet. Products are
  // the lines' numeric `product_id`, equal as a Map's keys are equal.
  firstLine(i: number): number {
    const first = this.start[i];
    if (this.done[i]) return first;
    const lines = this.sales[i].items ?? [];
    for (let j = 0; j < lines.length; j++) {
      const product = Number(lines[j].product_id);
      let slot = this.slotOfProduct.get(product);
      if (slot === undefined) {
        slot = this.slotOfProduct.size;
        this.slotOfProduct.set(product, slot);
      }
      this.slots[first + j] = slot;
    }
    this.done[i] = 1;
    return first;
  }
}
