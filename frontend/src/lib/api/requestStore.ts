// The store whose header the web edition sends, and a counter that rises whenever it changes.
let storeId: string | null = null;
let changeCounter = 0;

export function setRequestStore(id: string | null): void {
  if (id === storeId) return;
  storeId = id;
  changeCounter += 1;
}

export function requestStore(): { id: string | null; counter: number } {
  return { id: storeId, counter: changeCounter };
}
