// The store whose id the web edition sends with API requests, shared by the session and the
// store provider. The counter lets a request that waited notice that the store changed.
let storeId: string | null = null;
let changeCount = 0;

export function setRequestStore(id: string | null): void {
  if (id === storeId) return;
  storeId = id;
  changeCount += 1;
}

export function requestStore(): { id: string | null; changeCount: number } {
  return { id: storeId, changeCount };
}
