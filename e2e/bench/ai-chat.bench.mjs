// Staff chat under a long streamed answer: 12,000 characters in 3,000 text deltas through the own-key mode
// (the stand-in's fake provider, one delta a millisecond), in Debian's Chromium (web edition) and in the real
// WebKitGTK window (desktop edition; needs build-test/lumaro), runs alternated between the engines. Per run:
// the last delta read by the page to the whole answer painted, the first delta to painted (a page that falls
// behind shows here), and the page's main-thread CPU time over the stream per delta (beside that of all the
// content processes' threads), read from /proc for the engine's content processes (so the same clock serves both
// engines and the page carries no probe of its own).
// Not a test: it prints medians beside their budgets and the window against Chromium, measured in one run.
// Uses the built frontend/dist (npm run build -w frontend) and the services of local-services/.
import { readdirSync, readFileSync } from 'node:fs';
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
  poll as pollFor,
  seedShop,
  withServices,
} from './editions.mjs';

const DELTAS = 3_000;
// Four characters a delta; the fake provider cuts its text into words with their trailing space.
const WORDS = ['dan ', 'ini ', 'itu ', 'ada ', 'kas ', 'uji '];
const LAST = 'END.';
const ANSWER = Array.from({ length: DELTAS - 1 }, (_, n) => WORDS[n % WORDS.length]).join('') + LAST;
const DELTA_GAP_MS = 1;
const RUNS = 5;
const WARM_UPS = 1;
const BUDGET = { lastToPaint: 100, cpuPerDelta: 2 };
const PASSWORD = 'rahasia-bench-123';
const OWNER = { email: 'bench-ai-pemilik@toko.test', password: PASSWORD, name: 'Pemilik' };
const STAFF = { email: 'bench-ai-staf@toko.test', password: PASSWORD, name: 'Staf' };
const OWN_KEY = 'sk-or-v1-bench-0123456789abcdef';
const WAIT_MS = 60_000;
const TICKS_PER_S = 100; // USER_HZ on Linux

if (ANSWER.length !== DELTAS * 4) throw new Error(`the answer has ${ANSWER.length} characters`);

function shop() {
  return {
    users: [OWNER, STAFF],
    stores: [
      {
        name: 'Toko Bench Asisten',
        members: [
          { email: OWNER.email, role: 'admin' },
          { email: STAFF.email, role: 'user' },
        ],
        products: [{ name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 }],
      },
    ],
  };
}

// ---- /proc: the main-thread CPU time of this process's descendants that are an engine's content process ----
const stat = (path) => {
  const text = readFileSync(path, 'utf8');
  // "pid (name) state ppid …": the name may hold blanks, so the fields are read after its closing bracket.
  return { name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')), fields: text.slice(text.lastIndexOf(')') + 2).split(' ') };
};

function descendants(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      parents.set(Number(entry), Number(stat(`/proc/${entry}/stat`).fields[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const [child, parent] of parents) {
      if (parent !== pid) continue;
      found.push(child);
      walk(child);
    }
  };
  walk(root);
  return found;
}

const isContent = {
  Chromium: (pid) => readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer'),
  'WebKitGTK window': (pid) => stat(`/proc/${pid}/stat`).name.startsWith('WebKitWebProces'),
};

// Milliseconds of CPU the content processes have used so far: on their main threads (thread id = process id)
// and on all their threads (painting and the engine's helpers run beside the page's thread).
function contentCpuMs(engine) {
  const ticks = { main: 0, all: 0 };
  for (const pid of descendants(process.pid)) {
    try {
      if (!isContent[engine](pid)) continue;
      // utime and stime are the 14th and 15th fields; the list starts at the 3rd (state).
      const main = stat(`/proc/${pid}/task/${pid}/stat`).fields;
      const all = stat(`/proc/${pid}/stat`).fields;
      ticks.main += Number(main[11]) + Number(main[12]);
      ticks.all += Number(all[11]) + Number(all[12]);
    } catch {
      // gone meanwhile
    }
  }
  return { main: (ticks.main * 1000) / TICKS_PER_S, all: (ticks.all * 1000) / TICKS_PER_S };
}

// ---- In the page ----
// Keeps the time of each chunk the page reads from a stream, and the time the answer's last delta is shown and
// the frame after it painted (the second animation frame comes after the paint of the first).
function armAnswer(last) {
  const state = (window.__aiBench = { firstReadAt: 0, lastReadAt: 0, reads: 0, shownAt: 0, lastDeltaReadAt: 0, paintedAt: 0 });
  if (!window.__aiBenchReads) {
    window.__aiBenchReads = true;
    const read = ReadableStreamDefaultReader.prototype.read;
    ReadableStreamDefaultReader.prototype.read = function (...args) {
      return read.apply(this, args).then((result) => {
        const bench = window.__aiBench;
        if (bench && !result.done) {
          bench.reads += 1;
          bench.lastReadAt = performance.now();
          bench.firstReadAt ||= bench.lastReadAt;
        }
        return result;
      });
    };
  }
  // Only the changed text nodes' ends are looked at: the observer must not cost the page its own time.
  const ends = (node) => (node.nodeType === Node.TEXT_NODE ? node.nodeValue : node.textContent).endsWith(last);
  const observer = new MutationObserver((records) => {
    if (!records.some((record) => (record.type === 'characterData' ? ends(record.target) : [...record.addedNodes].some(ends)))) return;
    observer.disconnect();
    state.shownAt = performance.now();
    state.lastDeltaReadAt = state.lastReadAt;
    requestAnimationFrame(() => requestAnimationFrame(() => (state.paintedAt = performance.now())));
  });
  observer.observe(document.querySelector('.ai-messages'), { childList: true, subtree: true, characterData: true });
}

// A controlled field takes a value through its prototype's setter and an input event, as typing does.
function typeInto({ selector, text }) {
  const field = document.querySelector(selector);
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), 'value').set;
  setter.call(field, text);
  field.dispatchEvent(new Event('input', { bubbles: true }));
}

const clickButton = (text) => {
  const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled);
  if (!button) return false;
  button.click();
  return true;
};

const pageConditions = () => ({ viewport: `${innerWidth}x${innerHeight}`, devicePixelRatio });
const poll = (side, read, arg, what) => pollFor(side, read, arg, what, WAIT_MS);

// ---- The two sides ----
async function chromiumSide() {
  const { call, close } = await openWebPage(STAFF, '/ai', { locale: 'id-ID', timezoneId: 'Asia/Jakarta' });
  return { engine: 'Chromium', call, close };
}

async function windowSide() {
  const { call, close } = await openDesktopWindow({ ...STAFF, role: 'user' }, '/ai');
  return { engine: 'WebKitGTK window', call, close };
}

// Once per side: the own key saved through the page's form and its mode chosen.
async function prepare(side) {
  await poll(side, () => Boolean(document.querySelector('.ai-messages')), {}, 'the staff chat');
  await side.call(() => document.querySelectorAll('input[name="ai-mode"]')[1].click());
  await poll(side, () => Boolean(document.querySelector('.ai-key input')), {}, 'the own-key box');
  await side.call(typeInto, { selector: '.ai-key input', text: OWN_KEY });
  await poll(side, clickButton, 'Simpan & uji key', 'the save button');
  await poll(side, () => document.querySelector('.ai-key input')?.placeholder === 'Key sudah tersimpan', {}, 'the key kept');
  return side.call(pageConditions);
}

const queueAnswer = async () => {
  const answer = await fetch(`${API_URL}/__control/ai-providers/turns`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ protocol: 'openai', turns: [{ text: ANSWER, chunk_delay_ms: DELTA_GAP_MS }] }),
  });
  if (!answer.ok) throw new Error(`queueing the answer failed: ${answer.status} ${await answer.text()}`);
};

// One answer in a new conversation: times in the page, CPU from /proc around it.
async function answerRun(side) {
  await poll(side, clickButton, 'Percakapan baru ＋', 'the new conversation button');
  await poll(side, () => !document.querySelector('.ai-message'), {}, 'an empty conversation');
  await side.call(armAnswer, LAST);
  await side.call(typeInto, { selector: '#ai-chat-input', text: 'Tulis jawaban panjang.' });
  await queueAnswer();
  const cpuBefore = contentCpuMs(side.engine);
  await poll(side, clickButton, 'Kirim ↑', 'the send button');
  const timing = await poll(side, () => (window.__aiBench.paintedAt ? window.__aiBench : null), {}, 'the whole answer painted');
  await poll(side, () => [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Kirim ↑'), {}, 'the answer ended');
  const cpuAfter = contentCpuMs(side.engine);
  const shown = await side.call(() => document.querySelectorAll('.ai-message.assistant p')[0]?.textContent.length ?? 0);
  if (shown !== ANSWER.length) throw new Error(`the page shows ${shown} characters of ${ANSWER.length}`);
  return {
    lastToPaint: timing.paintedAt - timing.lastDeltaReadAt,
    firstToPaint: timing.paintedAt - timing.firstReadAt,
    reads: timing.reads,
    cpuPerDelta: (cpuAfter.main - cpuBefore.main) / DELTAS,
    processCpuPerDelta: (cpuAfter.all - cpuBefore.all) / DELTAS,
  };
}

await withServices(async () => {
  await seedShop(shop());
  console.log(`Staff chat, an answer of ${ANSWER.length} characters in ${DELTAS} deltas ${DELTA_GAP_MS} ms apart; median of ${RUNS}`);
  const sides = await openSides(
    [
      [{ engine: 'Chromium' }, chromiumSide],
      [{ engine: 'WebKitGTK window' }, windowSide],
    ],
    async (side) => ({ conditions: await prepare(side), runs: [] }),
  );
  for (let run = 0; run < WARM_UPS + RUNS; run += 1) {
    await inTurn(sides, run, async (entry) => {
      const timing = await answerRun(entry.side);
      if (run >= WARM_UPS) entry.runs.push(timing);
    });
  }
  let unmeasured = 0;
  const medians = new Map();
  for (const entry of sides) {
    await entry.side?.close().catch(() => {});
    if (entry.failure || entry.runs.length === 0) {
      notMeasured(entry.engine, `staff chat ${entry.engine}: ${DELTAS} deltas`, entry.failure ?? 'no run');
      unmeasured += 1;
      continue;
    }
    const figures = Object.fromEntries(
      ['lastToPaint', 'firstToPaint', 'reads', 'cpuPerDelta', 'processCpuPerDelta'].map((key) => [
        key,
        median(entry.runs.map((r) => r[key])),
      ]),
    );
    medians.set(entry.engine, figures);
    console.log(
      `${entry.engine} (viewport ${entry.conditions.viewport}, device pixel ratio ${entry.conditions.devicePixelRatio}): ` +
        `last delta to painted ${figures.lastToPaint.toFixed(1)} ms, first delta to painted ${figures.firstToPaint.toFixed(0)} ms ` +
        `(the stream itself takes at least ${DELTAS * DELTA_GAP_MS} ms), ${figures.reads} reads, ` +
        `main-thread CPU ${figures.cpuPerDelta.toFixed(3)} ms a delta (all the content processes' threads ${figures.processCpuPerDelta.toFixed(3)} ms)`,
    );
    budgetRow(`staff chat ${entry.engine}: last of ${DELTAS} deltas to painted, median`, figures.lastToPaint, BUDGET.lastToPaint);
    budgetRow(`staff chat ${entry.engine}: main-thread CPU a delta over ${DELTAS} deltas, median`, figures.cpuPerDelta, BUDGET.cpuPerDelta);
  }
  againstChromiumRows(
    medians.get('WebKitGTK window'),
    medians.get('Chromium'),
    [
      ['lastToPaint', 'staff chat last delta to painted'],
      ['firstToPaint', 'staff chat first delta to painted'],
      ['cpuPerDelta', 'staff chat main-thread CPU a delta'],
    ],
    RUNS,
    (value) => `${Number(value.toPrecision(3))} ms`,
  );
  return unmeasured;
});
