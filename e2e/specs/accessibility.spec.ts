// axe-core over every built screen, in both themes and both layouts. A new screen is one more row of
// SCREENS: how to reach it from a fresh page, and the layouts it exists in.
import type { APIRequestContext, Page } from '@playwright/test';
import { expectAccessibleInBothThemes, seedAccount, signIn } from '../support/accessibility';
import { expect, test } from '../support/fixtures';
import { PRINT_AGENT_ORIGIN } from '../support/printAgent';
import { servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { LAYOUTS } from '../support/shopWorld';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
test.describe.configure({ timeout: 90_000 });

type LayoutName = (typeof LAYOUTS)[number]['name'];

interface ScreenContext {
  page: Page;
  request: APIRequestContext;
  edition: string;
  layout: LayoutName;
}

interface Screen {
  name: string;
  layouts?: readonly LayoutName[];
  open(context: ScreenContext): Promise<void>;
}

// Signed in with a store (admin unless told otherwise), on `path`, its heading shown.
async function signedInAt(context: ScreenContext, path: string, role: 'admin' | 'user' = 'admin'): Promise<void> {
  const account = await seedAccount(context.request, { role });
  await signIn(context.page, context.edition, account);
  await context.page.goto(path);
  // The workspace loads the stores first; a loaded machine takes its time.
  await expect(context.page.getByRole('navigation').first()).toBeVisible({ timeout: 15_000 });
}

async function kasirWithCart(context: ScreenContext): Promise<void> {
  const { page, layout } = context;
  await signedInAt(context, '/kasir', 'user');
  const card = page.getByRole('button', { name: /^Roti Bakar Cokelat Keju/ });
  if (layout === 'wide') {
    await card.click();
    await card.click();
  } else {
    await card.click();
    const dialog = page.getByRole('dialog', { name: 'Roti Bakar Cokelat Keju' });
    await dialog.getByRole('button', { name: 'Tambah ke Keranjang' }).click();
    await expect(dialog).toBeHidden();
  }
  await expect(page.getByRole('button', { name: /Hapus Roti Bakar|Lanjut Pembayaran/ }).first()).toBeVisible();
}

async function wizardAt(context: ScreenContext, step: 'welcome' | 'details' | 'team'): Promise<void> {
  const { page, request, edition } = context;
  await signIn(page, edition, await seedAccount(request, { store: false }));
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Selamat datang di Lumaro' })).toBeVisible();
  if (step === 'welcome') return;
  await page.getByRole('button', { name: 'Siapkan toko saya' }).click();
  await expect(page.getByRole('heading', { name: 'Buat identitas toko Anda' })).toBeVisible();
  if (step === 'details') return;
  await page.getByRole('textbox', { name: /Nama toko/ }).fill('Warung Mawar');
  await page.getByRole('button', { name: 'Buat toko' }).click();
  await expect(page.getByText('Warung Mawar berhasil dibuat')).toBeVisible();
}

const SCREENS: Screen[] = [
  {
    name: 'sign-in',
    async open({ page, layout }) {
      await page.goto('/login');
      if (layout === 'narrow') await page.getByRole('button', { name: 'Lanjutkan' }).click();
      await expect(page.getByRole('heading', { name: 'Selamat datang kembali' })).toBeVisible();
    },
  },
  {
    name: 'sign-in introduction',
    layouts: ['narrow'],
    async open({ page }) {
      await page.goto('/login');
      await expect(page.getByRole('button', { name: 'Lanjutkan' })).toBeVisible();
    },
  },
  {
    name: 'sign-up',
    async open({ page, layout }) {
      await page.goto('/login');
      if (layout === 'narrow') await page.getByRole('button', { name: 'Lanjutkan' }).click();
      await page.getByRole('button', { name: 'Daftar', exact: true }).last().click();
      await expect(page.getByRole('heading', { name: 'Buat akun' })).toBeVisible();
    },
  },
  {
    name: '404',
    async open(context) {
      await signedInAt(context, '/produk/tidak-ada');
      await expect(context.page.getByText('Halaman tidak ditemukan.')).toBeVisible();
    },
  },
  { name: 'setup wizard: welcome', open: (context) => wizardAt(context, 'welcome') },
  { name: 'setup wizard: store details', open: (context) => wizardAt(context, 'details') },
  { name: 'setup wizard: team', open: (context) => wizardAt(context, 'team') },
  {
    name: 'cashier',
    async open(context) {
      await signedInAt(context, '/kasir', 'user');
      await expect(context.page.getByRole('button', { name: /^Kopi Susu Gula Aren/ })).toBeVisible();
    },
  },
  { name: 'cashier with a cart', open: kasirWithCart },
  {
    name: 'cart overlay',
    layouts: ['narrow'],
    async open(context) {
      await kasirWithCart(context);
      await context.page.getByRole('button', { name: /Lanjut Pembayaran/ }).click();
      await expect(context.page.getByRole('dialog', { name: 'Keranjang' })).toBeVisible();
    },
  },
  {
    name: 'profile menu',
    async open(context) {
      const { page, layout } = context;
      await signedInAt(context, '/kasir', 'user');
      if (layout === 'wide') {
        await page.getByRole('button', { name: /Sari Dewi/ }).click();
        await expect(page.getByRole('button', { name: 'Logout' })).toBeVisible();
      } else {
        await page.getByRole('button', { name: 'Profil' }).click();
        await expect(page.getByRole('dialog', { name: 'Profil' })).toBeVisible();
      }
    },
  },
  {
    name: 'discounts',
    async open(context) {
      await signedInAt(context, '/diskon', 'user');
      await expect(context.page.getByText('Belum ada diskon')).toBeVisible();
    },
  },
  {
    name: 'discount dialog',
    async open(context) {
      await signedInAt(context, '/diskon', 'user');
      await context.page.getByRole('button', { name: 'Tambah Diskon' }).click();
      await expect(context.page.getByRole('dialog').getByRole('button', { name: /Produk/ })).toBeEnabled({ timeout: 15_000 });
    },
  },
  {
    name: 'expenses',
    async open(context) {
      await signedInAt(context, '/pengeluaran', 'user');
      await expect(context.page.getByText('Belum ada pengeluaran')).toBeVisible();
    },
  },
  {
    name: 'expense dialog',
    async open(context) {
      await signedInAt(context, '/pengeluaran', 'user');
      await context.page.getByRole('button', { name: 'Tambah Pengeluaran' }).click();
      await expect(context.page.getByRole('dialog').getByRole('heading', { name: 'Buat Pengeluaran' })).toBeVisible();
    },
  },
  {
    name: 'settings, stores and members',
    async open(context) {
      const { page } = context;
      await signedInAt(context, '/pengaturan');
      await page.getByRole('tab', { name: 'Toko' }).click();
      await page.getByRole('list', { name: 'Daftar toko' }).getByRole('listitem').first().click();
      await expect(page.getByRole('list', { name: 'Daftar anggota' })).toBeVisible();
    },
  },
  {
    name: 'settings, theme',
    async open(context) {
      await signedInAt(context, '/pengaturan');
      await context.page.getByRole('tab', { name: 'Tema' }).click();
      await expect(context.page.getByText('Tema saat ini:')).toBeVisible();
    },
  },
  {
    name: 'guide with a problem opened',
    async open(context) {
      const { page } = context;
      await signedInAt(context, '/petunjuk', 'user');
      await page.getByRole('button', { name: 'Struk tidak tercetak' }).click();
      await expect(page.getByRole('button', { name: 'Struk tidak tercetak' })).toHaveAttribute('aria-expanded', 'true');
    },
  },
];

for (const layout of LAYOUTS) {
  test.describe(`${layout.name} layout`, () => {
    test.use({ viewport: layout.viewport });
    for (const screen of SCREENS) {
      if (screen.layouts && !screen.layouts.includes(layout.name)) continue;
      test(screen.name, async ({ page, request, edition }, testInfo) => {
        await page.emulateMedia({ colorScheme: 'light', reducedMotion: 'reduce' });
        await screen.open({ page, request, edition, layout: layout.name });
        await expectAccessibleInBothThemes(page, testInfo);
      });
    }
  });
}

// Lines of text an element's contents take on screen.
function linesOf(page: Page, selector: string, text: string): Promise<number[]> {
  return page.evaluate(
    ([within, wanted]) => {
      const counts: number[] = [];
      for (const root of Array.from(document.querySelectorAll(within))) {
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const value = (node.textContent ?? '').replace(/\u00a0/g, ' ');
          const at = value.indexOf(wanted);
          if (at < 0) continue;
          const range = document.createRange();
          range.setStart(node, at);
          range.setEnd(node, at + wanted.length);
          counts.push(new Set(Array.from(range.getClientRects()).map((rect) => Math.round(rect.top))).size);
        }
      }
      return counts;
    },
    [selector, text] as const,
  );
}

test.describe('keyboard and line breaks', () => {
  for (const layout of LAYOUTS) {
    test.describe(`${layout.name} layout`, () => {
      test.use({ viewport: layout.viewport });

      test('a move to another page puts the keyboard at its heading', async ({ page, request, edition }) => {
        await signedInAt({ page, request, edition, layout: layout.name }, '/kasir', 'user');
        const menu = page.getByRole('navigation', { name: layout.name === 'wide' ? 'Navigasi' : 'Menu utama' });
        await menu.getByRole('button', { name: 'Diskon' }).click();
        await expect(page.getByRole('heading', { level: 1, name: 'Diskon' }).first()).toBeFocused();
        await menu.getByRole('button', { name: 'Kasir' }).click();
        await expect(page.getByRole('heading', { level: 1, name: 'Kasir' })).toBeFocused();
      });

      test('"Transaksi Baru" brings the keyboard back to the product search', async ({ page, request, edition }) => {
        const context = { page, request, edition, layout: layout.name };
        await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
        await kasirWithCart(context);
        if (layout.name === 'narrow') {
          await page.getByRole('button', { name: /Lanjut Pembayaran/ }).click();
          // The overlay's title row names it; the cart inside does not say it again.
          await expect(page.getByRole('dialog', { name: 'Keranjang' }).getByRole('heading', { name: 'Keranjang' })).toHaveCount(1);
        }
        await page.getByRole('button', { name: 'Proses Pembayaran' }).click();
        const success = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
        await success.getByRole('button', { name: 'Transaksi Baru' }).click();
        await expect(success).toBeHidden();
        await expect(page.getByRole('searchbox', { name: 'Cari produk' })).toBeFocused();
      });
    });
  }

  test('amounts and a number with its unit never break, however narrow the cart', async ({ page, request, edition }) => {
    await page.setViewportSize(LAYOUTS[0].viewport);
    await kasirWithCart({ page, request, edition, layout: 'wide' });
    const handle = page.getByRole('separator', { name: 'Drag to resize' });
    for (const pointerX of [1100, 900, 700, 500]) {
      const box = (await handle.boundingBox())!;
      await page.mouse.move(box.x + box.width / 2, box.y + 20);
      await page.mouse.down();
      await page.mouse.move(pointerX, box.y + 20);
      await page.mouse.up();
      for (const [where, text] of [
        ['[aria-label="Keranjang"] td', 'Rp 156.000'],
        ['[data-testid="cart-total"]', 'Rp 156.000'],
        ['ul[aria-label="Daftar produk"] button', 'Rp 78.000'],
        ['ul[aria-label="Daftar produk"] button', '250 ml'],
      ] as const) {
        const lines = await linesOf(page, where, text);
        expect(lines.length, `${text} in ${where}`).toBeGreaterThan(0);
        expect(lines, `${text} in ${where} with the pointer at ${pointerX}`).toEqual(lines.map(() => 1));
      }
    }
  });
});
