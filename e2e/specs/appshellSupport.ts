import type { BrowserContext, Page, TestInfo } from '@playwright/test';
import type { ShellStandIn } from '../support/shellStandIn';
import { ShopWorld, installCredentials } from '../support/shopWorld';

export async function openWorld(context: BrowserContext, baseURL: string, shell: ShellStandIn | null): Promise<ShopWorld> {
  const world = new ShopWorld();
  await world.install(context, baseURL);
  if (shell) installCredentials(shell);
  return world;
}

// A signed-in admin with one store, the common start of the shell specs.
export function adminWithStore(world: ShopWorld, role: 'admin' | 'user' = 'admin') {
  const user = world.addUser({ email: 'sari@warung.test', name: 'Sari Dewi', password: 'rahasia123', role });
  const store = world.addStore('Warung Sari', [{ id: world.nextId('member'), userId: user.id, role }]);
  world.activeStoreId = store.id;
  world.signInAs(user);
  return { user, store };
}

// Keeps a picture of the screen in both themes as an artifact of the test.
export async function screenshotBothThemes(page: Page, testInfo: TestInfo, name: string): Promise<void> {
  for (const scheme of ['light', 'dark'] as const) {
    await page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
    await page.evaluate(() => localStorage.removeItem('theme'));
    // Real time on the test side: the page's own clock may stand still.
    await page.waitForTimeout(150);
    const path = testInfo.outputPath(`${name}-${scheme}.png`);
    await page.screenshot({ path });
    await testInfo.attach(`${name}-${scheme}`, { path, contentType: 'image/png' });
  }
}
