// Asks the web view to keep this site's storage (and so the offline copy) when space runs short.
export async function requestPersistentStorage(): Promise<void> {
  try {
    await navigator.storage?.persist?.();
  } catch {
    // A refusal leaves the copy in ordinary storage.
  }
}
