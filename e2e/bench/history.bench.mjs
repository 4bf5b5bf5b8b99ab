// Store chat history timings against the local stand-in services, with 30 kept chats of 40 messages: the
// web edition in Debian's Chromium and the desktop edition in its real WebKitGTK window (needs
// build-test/lumaro: scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON), the same steps timed by the same
// in-page code on both, run by run in turn: from the list answer reaching the page to the panel's 30 entries
// drawn anew and painted (every title changed on the service before each refresh, so the whole list is
// drawn), and from a chat's answer to its 40 messages painted in the log. Not a test: it prints medians
// beside their budgets. Uses the built frontend/dist (npm run build -w frontend) and local-services/.
import { budgetRow } from './benchRow.mjs';
import { openDesktopWindow } from './desktopWindow.mjs';
import {
  againstChromiumRows,
  API_URL,
  inTurn,
  median,
  notMeasured,
  openSides,
  openWebPage,
  p95,
  poll,
  seedShop,
  withServices,
} from './editions.mjs';

const CHATS = 30;
const MESSAGES = 40;
const RUNS = 15;
const WARM_UPS = 3;
const BUDGET = { listDrawn: 100, chatOpened: 150 };
const USER = { email: 'bench-riwayat@toko.test', password: 'rahasia-bench-123', name: 'Bench' };

const shop = () => ({
  users: [USER],
  stores: [
    {
      name: 'Toko Bench',
      members: [{ email: USER.email, role: 'admin' }],
      products: [{ name: 'Kopi Susu', price: 18_000, cogs: 9_000, stock: 10 }],
    },
  ],
});

const ANSWER = 'Omzet hari ini Rp 1.250.000 dari 42 transaksi; produk terlaris Kopi Susu. '.repeat(16);
// Chat i's messages; its first question carries the run, so a refresh after a new save changes every title.
function messagesOf(chat, run) {
  return Array.from({ length: MESSAGES }, (_, m) =>
    m % 2 === 0
      ? {
          role: 'user',
          content:
            m === 0
              ? `Chat ${chat} putaran ${run}: bagaimana penjualan minggu ini?`
              : `Pertanyaan ${m / 2} chat ${chat}: berapa stok Kopi Susu?`,
        }
      : { role: 'assistant', content: m === MESSAGES - 1 ? `${ANSWER}\nakhir-chat-${chat}` : ANSWER },
  );
}

function historyService(owner, token, storeId) {
  const versions = new Map();
  const ids = Array.from({ length: CHATS }, () => crypto.randomUUID());
  return {
    ids,
    // Saves every chat again, as another device would: new versions, new titles.
    async saveAll(run) {
      await Promise.all(
        ids.map(async (id, chat) => {
          const answer = await fetch(`${API_URL}/ai-chat/history/${id}?organization_id=${storeId}`, {
            method: 'PUT',
            headers: { Authorization: `Bearer ${token}`, 'X-Lumaro-History-Owner': owner, 'Content-Type': 'application/json' },
            body: JSON.stringify({ version: versions.get(id) ?? 0, messages: messagesOf(chat, run) }),
          });
          if (!answer.ok) throw new Error(`saving chat ${chat}: ${answer.status} ${await answer.text()}`);
          versions.set(id, (await answer.json()).version);
        }),
      );
    },
  };
}

// In the page: dispatches the focus refresh and keeps when the list answer arrived and when the 30 new
// titles were painted (the frame after the one that drew them).
function armListDraw(marker) {
  performance.clearResourceTimings();
  window.__bench = null;
  const panel = document.querySelector('aside[aria-label="Riwayat chat AI"]');
  const drawn = () =>
    [...panel.querySelectorAll('button[aria-label^="Buka chat: "]')].filter((b) => b.title.includes(marker)).length === 30;
  const observer = new MutationObserver(() => {
    if (!drawn()) return;
    observer.disconnect();
    const changedAt = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => (window.__bench = { changedAt, paintedAt: performance.now() })));
  });
  observer.observe(panel, { subtree: true, childList: true, characterData: true, attributes: true });
  window.dispatchEvent(new Event('focus'));
}

// In the page: opens chat `chat` from the panel and keeps when its messages were painted.
function armOpen(chat) {
  performance.clearResourceTimings();
  window.__bench = null;
  const log = document.querySelector('[aria-label="Percakapan toko"]');
  const observer = new MutationObserver(() => {
    if (!log.textContent.includes(`akhir-chat-${chat}`)) return;
    observer.disconnect();
    const changedAt = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => (window.__bench = { changedAt, paintedAt: performance.now() })));
  });
  observer.observe(log, { subtree: true, childList: true, characterData: true });
  const entry = [...document.querySelectorAll('button[aria-label^="Buka chat: "]')].find((b) => b.title.startsWith(`Chat ${chat} `));
  entry.click();
}

// In the page: the time the newest matching answer had arrived before the change was drawn.
function answeredAt({ pattern, changedAt }) {
  const matching = performance
    .getEntriesByType('resource')
    .filter((e) => new RegExp(pattern).test(e.name) && e.responseEnd > 0 && e.responseEnd <= changedAt);
  return matching.length ? Math.max(...matching.map((e) => e.responseEnd)) : null;
}

const entriesShown = () => document.querySelectorAll('button[aria-label^="Buka chat: "]').length === 30;
const pageConditions = () => ({ viewport: `${innerWidth}x${innerHeight}`, devicePixelRatio });
async function chromiumSide() {
  const { call, close } = await openWebPage(USER, '/ai-connect', { locale: 'id-ID' });
  return { edition: 'web', engine: 'Chromium', call, close };
}

async function windowSide(account) {
  const { call, close } = await openDesktopWindow(account, '/ai-connect');
  return { edition: 'desktop', engine: 'WebKitGTK window', call, close };
}

async function timed(side, arm, arg, pattern) {
  await side.call(arm, arg);
  const { changedAt, paintedAt } = await poll(side, () => window.__bench, {}, 'drawn');
  const answer = await side.call(answeredAt, { pattern, changedAt });
  if (answer === null) throw new Error('the answer was not seen in the resource timings');
  return paintedAt - answer;
}

await withServices(async () => {
  const world = await seedShop(shop());
  const user = world.users[0];
  const history = historyService(user.id, user.token, world.stores[0].id);
  await history.saveAll(0);
  console.log(`Store chat history, ${CHATS} chats of ${MESSAGES} messages; median (p95) of ${RUNS}`);
  const account = { ...USER, role: 'admin' };
  const sides = await openSides(
    [
      [{ edition: 'web' }, chromiumSide],
      [{ edition: 'desktop' }, () => windowSide(account)],
    ],
    async (side) => {
      await poll(side, entriesShown, {}, 'the 30 kept chats listed');
      return { conditions: await side.call(pageConditions), lists: [], opens: [] };
    },
  );
  for (let run = 1; run <= WARM_UPS + RUNS; run += 1) {
    await history.saveAll(run);
    await inTurn(sides, run, async (entry) => {
      const list = await timed(entry.side, armListDraw, `putaran ${run}:`, '/ai-chat/history\\?');
      const open = await timed(entry.side, armOpen, run % 2, '/ai-chat/history/[0-9a-f-]+\\?');
      if (run <= WARM_UPS) return;
      entry.lists.push(list);
      entry.opens.push(open);
    });
  }
  let unmeasured = 0;
  const medians = new Map();
  for (const entry of sides) {
    const { edition } = entry;
    try {
      if (entry.failure) throw entry.failure;
      const { side, lists, opens } = entry;
      console.log(`${side.engine} (${edition} edition), ${JSON.stringify(entry.conditions)}`);
      console.log(`  list answer to 30 entries painted: ${median(lists).toFixed(1)} ms (${p95(lists).toFixed(1)})`);
      console.log(`  chat answer to 40 messages painted: ${median(opens).toFixed(1)} ms (${p95(opens).toFixed(1)})`);
      budgetRow(`history ${edition}: list answer to 30 entries painted (median)`, median(lists), BUDGET.listDrawn);
      budgetRow(`history ${edition}: chat answer to 40 messages painted (median)`, median(opens), BUDGET.chatOpened);
      medians.set(edition, { list: median(lists), open: median(opens) });
    } catch (error) {
      notMeasured(edition, `history ${edition}: list answer to 30 entries painted`, error);
      unmeasured += 1;
    } finally {
      await entry.side?.close().catch(() => {});
    }
  }
  againstChromiumRows(
    medians.get('desktop'),
    medians.get('web'),
    [
      ['list', 'history list answer to 30 entries painted'],
      ['open', 'history chat answer to 40 messages painted'],
    ],
    RUNS,
  );
  return unmeasured;
});
