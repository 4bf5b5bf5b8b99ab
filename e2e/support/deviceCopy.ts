// The desktop edition downloads the store's copy by itself after the sign-in; a spec whose outcome
// depends on whether changes go through that copy waits until it is ready, so every run takes one road.
import type { Page } from '@playwright/test';
import { expect } from './fixtures';

const DATABASE = 'lumaro.offline.v1';
const META_STORE = 'storeMeta';

// True once some store's copy in the web view's database has finished a download.
function anyCopyReady(page: Page): Promise<boolean> {
  return page.evaluate(
    async ([name, store]) => {
      // Opening a database that is not there would make it, ahead of the application.
      if (!(await indexedDB.databases()).some((database) => database.name === name)) return false;
      return new Promise<boolean>((resolve) => {
        const opening = indexedDB.open(name);
        opening.onerror = () => resolve(false);
        opening.onsuccess = () => {
          const db = opening.result;
          if (!db.objectStoreNames.contains(store)) {
            db.close();
            resolve(false);
            return;
          }
          const reading = db.transaction(store, 'readonly').objectStore(store).getAll();
          reading.onerror = () => {
            db.close();
            resolve(false);
          };
          reading.onsuccess = () => {
            db.close();
            resolve((reading.result as { readyAt?: unknown }[]).some((meta) => meta?.readyAt != null));
          };
        };
      });
    },
    [DATABASE, META_STORE] as const,
  );
}

export async function deviceCopyReady(page: Page, edition: string): Promise<void> {
  if (edition !== 'shell') return;
  await expect.poll(() => anyCopyReady(page), { timeout: 20_000 }).toBe(true);
}
