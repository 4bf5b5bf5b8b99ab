// The service's notion of "now"; tests may pin it.
export class Clock {
  private fixed: Date | null = null;

  now(): Date {
    return this.fixed ? new Date(this.fixed) : new Date();
  }
  nowIso(): string {
    return this.now().toISOString();
  }
  set(instant: string | null): void {
    if (instant === null) {
      this.fixed = null;
      return;
    }
    const date = new Date(instant);
    if (Number.isNaN(date.getTime())) throw new Error('invalid instant');
    this.fixed = date;
  }
}
