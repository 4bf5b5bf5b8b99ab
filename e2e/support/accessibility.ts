// axe-core checks of a screen in both themes, and the shops the screens are opened on (the stand-in
// services, each test with its own accounts and store).
import { randomUUID } from 'node:crypto';
import AxeBuilder from '@axe-core/playwright';
import type { APIRequestContext, Page, TestInfo } from '@playwright/test';
import { expect } from './fixtures';
import { API_URL, callSignIn } from './services';

// Rules that axe files as "moderate" or lower but that keep a screen usable with a screen reader:
// one main landmark, one top heading, headings in order.
const ALSO_REQUIRED = ['landmark-one-main', 'page-has-heading-one', 'heading-order'];
// The colours are the design's tokens; their contrast is measured and reported, not failed.
const REPORTED_ONLY = ['color-contrast'];
// Off by default in axe (experimental), on here: a control's name must hold what it shows (WCAG 2.5.3).
const EXTRA_RULES = ['label-content-name-mismatch'];
const THEMES = ['light', 'dark'] as const;

export interface ContrastFigure {
  theme: string;
  target: string;
  text: string;
  foreground: string;
  background: string;
  ratio: number;
  expected: string;
}

interface AxeNode {
  target: unknown[];
  html: string;
  failureSummary?: string;
  any: { data?: Record<string, unknown> | null }[];
}

interface AxeViolation {
  id: string;
  impact?: string | null;
  help: string;
  nodes: AxeNode[];
}

// Each node with the start of its parent, which tells more of where it is than a generated id does.
async function describe(page: Page, violation: AxeViolation): Promise<string> {
  const nodes: string[] = [];
  for (const node of violation.nodes) {
    const selector = node.target.map(String).join(' ');
    const parent = await page
      .evaluate((target) => document.querySelector(target)?.parentElement?.outerHTML.slice(0, 240) ?? '', selector)
      .catch(() => '');
    nodes.push(`    ${selector}: ${node.html.slice(0, 160)}\n      in ${parent}`);
  }
  return `${violation.id} (${violation.impact}): ${violation.help}\n${nodes.join('\n')}`;
}

function contrastFigures(theme: string, violations: AxeViolation[]): ContrastFigure[] {
  return violations
    .filter((violation) => violation.id === 'color-contrast')
    .flatMap((violation) =>
      violation.nodes.map((node) => {
        const data = (node.any[0]?.data ?? {}) as Record<string, unknown>;
        return {
          theme,
          target: node.target.join(' '),
          text: node.html.replace(/<[^>]+>/g, '').slice(0, 60),
          foreground: String(data.fgColor ?? ''),
          background: String(data.bgColor ?? ''),
          ratio: Number(data.contrastRatio ?? 0),
          expected: String(data.expectedContrastRatio ?? ''),
        };
      }),
    );
}

// The application follows the system's colour scheme until the user picks a theme.
async function showTheme(page: Page, theme: (typeof THEMES)[number]): Promise<void> {
  await page.emulateMedia({ colorScheme: theme, reducedMotion: 'reduce' });
  await expect(page.locator('html')).toHaveClass(new RegExp(`\\b${theme}\\b`));
  // Transitions of the theme's colours settle before anything is measured.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.waitForTimeout(350);
}

// Checks the screen as it stands in both themes: no serious or critical issue and none of the required
// rules broken; colour contrast is attached as figures. The screen must not change between the themes.
export async function expectAccessibleInBothThemes(page: Page, testInfo: TestInfo): Promise<void> {
  const failures: string[] = [];
  const figures: ContrastFigure[] = [];
  for (const theme of THEMES) {
    await showTheme(page, theme);
    // react-aria's live region: it reads a finished button's progress by the button's id for a few
    // seconds, also after that button has left the page; it is never shown.
    const results = await new AxeBuilder({ page })
      .exclude('[data-live-announcer]')
      .options({ rules: Object.fromEntries(EXTRA_RULES.map((rule) => [rule, { enabled: true }])) })
      .analyze();
    const violations = results.violations as AxeViolation[];
    figures.push(...contrastFigures(theme, violations));
    for (const violation of violations) {
      if (REPORTED_ONLY.includes(violation.id)) continue;
      const serious = violation.impact === 'serious' || violation.impact === 'critical';
      if (serious || ALSO_REQUIRED.includes(violation.id) || EXTRA_RULES.includes(violation.id)) {
        failures.push(`[${theme}] ${await describe(page, violation)}`);
      }
    }
  }
  await testInfo.attach('contrast', { body: JSON.stringify(figures, null, 2), contentType: 'application/json' });
  expect(failures, failures.join('\n')).toEqual([]);
}

// The shops of the screens, on the stand-in services.
const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-layar-123';

export const SHOP_PRODUCTS = [
  {
    name: 'Kopi Susu Gula Aren 250 ml',
    price: 18_000,
    cogs: 9_000,
    stock: 40,
    description: null,
    bundle_quantity: 3,
    bundle_price: 16_000,
  },
  {
    name: 'Roti Bakar Cokelat Keju',
    price: 78_000,
    cogs: 30_000,
    stock: 12,
    description: 'Roti panggang',
    bundle_quantity: null,
    bundle_price: null,
  },
  { name: 'Teh Manis', price: 4_000, cogs: 2_000, stock: 0, description: null, bundle_quantity: null, bundle_price: null },
];

export interface SeededAccount {
  email: string;
  token: string;
}

// One account, with a store of its own holding the products above, or with no store at all (the setup wizard).
export async function seedAccount(
  request: APIRequestContext,
  { role = 'admin', store = true }: { role?: 'admin' | 'user'; store?: boolean } = {},
): Promise<SeededAccount> {
  const email = `layar-${randomUUID()}@toko.test`;
  const owner = `pemilik-${randomUUID()}@toko.test`;
  const users = [{ email, password: PASSWORD, name: 'Sari Dewi' }];
  // A cashier's store needs an admin of its own.
  if (store && role === 'user') users.push({ email: owner, password: PASSWORD, name: 'Pemilik' });
  const members =
    role === 'user'
      ? [
          { email: owner, role: 'admin' },
          { email, role: 'user' },
        ]
      : [{ email, role: 'admin' }];
  const answer = await request.post(`${CONTROL}/seed`, {
    data: { fixture: { users, stores: store ? [{ name: 'Warung Sari', members, products: SHOP_PRODUCTS }] : [] } },
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  const seeded = await answer.json();
  return { email, token: seeded.users[0].token };
}

export async function signIn(page: Page, edition: string, account: SeededAccount): Promise<void> {
  const answer = await callSignIn(page, edition, '/sign-in/email', { email: account.email, password: PASSWORD });
  expect(answer.status).toBe(200);
}
