// Free-mode answers of the AI stand-in at 100,000 sales: time to the first text delta and to the whole answer of
// each suggested question over HTTP, beside the SQL the answer runs, replayed directly on the same database in
// the same run (ratio printed). Budgets: first delta 150 ms, whole answer 400 ms (medians).
//   npm exec -w local-services -- tsx bench/ai-bench.ts [--runs N]
import { mkdtempSync, rmSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import Database from 'better-sqlite3';
import { answerQuestion } from '../src/ai/engine/assistant.js';
import { startServices } from '../src/services.js';
import { request } from '../src/test-support/http.js';

const SALES = 100_000;
const PRODUCTS = 10_000;
const BUDGET_MS = { firstDelta: 150, whole: 400 };
const QUESTIONS = [
  'Produk apa yang stoknya menipis?',
  'Bantu cari harga produk di toko ini.',
  'Bagaimana penjualan toko saya 30 hari terakhir?',
  'Apa yang bisa saya lakukan untuk meningkatkan penjualan?',
  'Berapa penjualan minggu ini?',
  'Apa nama toko saya dan berapa penjualan minggu ini?',
];

const { values } = parseArgs({ options: { runs: { type: 'string', default: '15' } } });
const runs = Number(values.runs);

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function benchRow(figure: string, valueMs: number, referenceMs: number, goalMs: number) {
  const row = {
    figure,
    value: `${valueMs.toFixed(1)} ms`,
    reference: `same SQL directly ${referenceMs.toFixed(1)} ms`,
    ratio: Math.round((valueMs / referenceMs) * 100) / 100,
    goal: `≤ ${goalMs} ms`,
    met: valueMs <= goalMs,
  };
  console.log(`bench-row ${JSON.stringify(row)}`);
}

// One streamed answer: milliseconds to the first delta and to the end.
function timedAnswer(api: string, token: string, storeId: string, question: string): Promise<{ first: number; whole: number }> {
  const body = JSON.stringify({ organization_id: storeId, mode: 'free', messages: [{ role: 'user', content: question }] });
  return new Promise((resolve, reject) => {
    const started = performance.now();
    let first = 0;
    let text = '';
    const req = http.request(
      `${api}/ai-chat`,
      {
        method: 'POST',
        agent: false,
        headers: {
          authorization: `Bearer ${token}`,
          accept: 'text/event-stream',
          'content-type': 'application/json',
          'content-length': Buffer.byteLength(body),
        },
      },
      (res) => {
        res.setEncoding('utf8');
        res.on('data', (chunk: string) => {
          text += chunk;
          if (!first && text.includes('"type":"delta"')) first = performance.now() - started;
        });
        res.on('end', () => {
          if (res.statusCode !== 200 || !text.includes('"type":"done"'))
            reject(new Error(`${question}: ${res.statusCode} ${text.slice(0, 200)}`));
          else resolve({ first, whole: performance.now() - started });
        });
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}

// The statements an answer runs, recorded once from the engine itself, so the baseline is exactly its SQL.
function recordSql(db: Database.Database, question: string, storeId: string, userId: string): [string, unknown[]][] {
  const seen: [string, unknown[]][] = [];
  const recorder = new Proxy(db, {
    get(target, prop) {
      if (prop !== 'prepare') return Reflect.get(target, prop);
      return (sql: string) => {
        const statement = target.prepare(sql);
        return new Proxy(statement, {
          get(s, p) {
            const value = Reflect.get(s, p);
            if (p !== 'all' && p !== 'get' && p !== 'run') return typeof value === 'function' ? value.bind(s) : value;
            return (...args: unknown[]) => {
              seen.push([sql, args]);
              return (value as (...a: unknown[]) => unknown).apply(s, args);
            };
          },
        });
      };
    },
  });
  answerQuestion(question, { db: recorder, userId, organizationId: storeId, now: new Date() });
  return seen;
}

function replay(db: Database.Database, statements: [string, unknown[]][]): number {
  const started = performance.now();
  for (const [sql, args] of statements) {
    const statement = db.prepare(sql);
    if (statement.reader) statement.all(...args);
  }
  return performance.now() - started;
}

async function main() {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-ai-bench-'));
  const database = path.join(dataDir, 'bench.sqlite');
  const services = await startServices({
    apiPort: 0,
    authPort: 0,
    webPort: 0,
    webHttpsPort: 0,
    dataDir,
    database,
    webRoot: dataDir,
    seedDemo: false,
    testControl: true,
  });
  try {
    const api = services.urls.api;
    const reset = await request('POST', `${api}/__control/reset`, {
      timeoutMs: 120_000,
      body: {
        fixture: {
          users: [{ email: 'bench@lumaro.test', password: 'bench-password-1' }],
          stores: [{ name: 'Toko Besar', members: [{ email: 'bench@lumaro.test', role: 'admin' }], generated_products: PRODUCTS }],
        },
      },
    });
    const { users, stores } = reset.json.seeded;
    const storeId: string = stores[0].id;
    const seeding = performance.now();
    await request('POST', `${api}/__control/bulk-sales`, { body: { store_id: storeId, count: SALES, days: 365 }, timeoutMs: 300_000 });
    console.log(
      `seeded ${PRODUCTS} products and ${SALES} sales in ${((performance.now() - seeding) / 1000).toFixed(1)} s; ${runs} runs a question`,
    );

    const direct = new Database(database, { readonly: true });
    for (const question of QUESTIONS) {
      const statements = recordSql(direct, question, storeId, users[0].id);
      for (let i = 0; i < 3; i++) {
        await timedAnswer(api, users[0].token, storeId, question);
        replay(direct, statements);
      }
      const first: number[] = [];
      const whole: number[] = [];
      const sql: number[] = [];
      // Alternated, so a change in the machine's load meets both sides alike.
      for (let i = 0; i < runs; i++) {
        const answer = await timedAnswer(api, users[0].token, storeId, question);
        first.push(answer.first);
        whole.push(answer.whole);
        sql.push(replay(direct, statements));
      }
      const base = median(sql);
      console.log(
        `${question.padEnd(58)} first delta ${median(first).toFixed(1).padStart(6)} ms  whole ${median(whole).toFixed(1).padStart(6)} ms  ` +
          `SQL (${statements.length} statements) ${base.toFixed(1).padStart(6)} ms`,
      );
      benchRow(`free answer "${question}": first delta`, median(first), base, BUDGET_MS.firstDelta);
      benchRow(`free answer "${question}": whole answer`, median(whole), base, BUDGET_MS.whole);
    }
    direct.close();
  } finally {
    await services.close();
    rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
