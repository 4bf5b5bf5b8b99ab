// AI report print jobs in the real window: a report the assistant prepared (confirmed in the staff chat)
// printed by the background poller of a window whose switch is on, on its pseudo-terminal printer and only
// once across two devices; an A4 job printed from the report print page (its report handed to the print
// dialog); and a lumaro://print-report link opening that page in a running window and across a sign-in.
import { randomUUID } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { buildReportEscPos } from '../../../frontend/src/features/printing/escpos/report';
import type { PrintableSalesReport } from '../../../frontend/src/features/printing/escpos/salesReport';
import { startPtyPrinter, testPortsFor, type PtyPrinter } from '../../support/printRoad';
import { API_URL } from '../../support/services';
import { DesktopApp, EXECUTABLE } from '../support/desktopApp';
import { DesktopSession } from '../support/desktopSession';
import { expect, signIn, test, type ShopAccount } from '../support/fixtures';

interface Job {
  id: string;
  status: string;
  paper: string;
  claimed_by: string | null;
  report: PrintableSalesReport;
}

const SWITCH = 'Terima perintah cetak dari AI di perangkat ini';
const PRINT_MS = 40_000;
// Longer than the poller's 10 s between polls: a second device would have tried by then.
const SECOND_LOOK_MS = 15_000;

const api = (account: ShopAccount) => ({
  Authorization: `Bearer ${account.token}`,
  Accept: 'application/json',
  'Content-Type': 'application/json',
});

// The staff chat's road on the service: the assistant proposes the print, the user confirms it.
async function assistantPrintJob(account: ShopAccount, question: string): Promise<Job> {
  const post = async (path: string, body: unknown, accept = 'application/json') => {
    const answer = await fetch(`${API_URL}${path}`, {
      method: 'POST',
      headers: { ...api(account), Accept: accept },
      body: JSON.stringify(body),
    });
    expect(answer.status, `${path}: ${answer.status}`).toBeLessThan(300);
    return answer;
  };
  const conversation = ((await (await post('/ai/conversations', { organization_id: account.storeId })).json()) as { id: string }).id;
  const chat = await post(
    '/ai/chat',
    { id: randomUUID(), conversation_id: conversation, organization_id: account.storeId, mode: 'free', message: question },
    'text/event-stream',
  );
  const proposed = /^event: action\r?\ndata: (.*)$/m.exec(await chat.text());
  expect(proposed, 'the assistant proposed a print').toBeTruthy();
  const action = JSON.parse(proposed![1]!) as { id: string; tool: string };
  expect(action.tool).toBe('print_report');
  const confirmed = (await (await post(`/ai/actions/${action.id}/confirm`, { approved: true })).json()) as {
    status: string;
    result: { content: { text: string }[] };
  };
  expect(confirmed.status).toBe('completed');
  const { job_id: jobId } = JSON.parse(confirmed.result.content[0]!.text) as { job_id: string };
  return readJob(account, jobId);
}

async function readJob(account: ShopAccount, id: string): Promise<Job> {
  const answer = await fetch(`${API_URL}/ai-connect/print-jobs/${id}?organization_id=${account.storeId}`, { headers: api(account) });
  expect(answer.status).toBe(200);
  return ((await answer.json()) as { job: Job }).job;
}

// The printer tab: the only printer connected, then the switch on for this store and user.
async function switchOnReportPrinting(app: DesktopApp): Promise<void> {
  await app.open('/pengaturan');
  await (await app.find("//*[@role='tab'][normalize-space(.)='Printer']", 'the printer tab')).click();
  await app.click('Hubungkan printer');
  await app.until(`document.body.innerText.includes('✓ Terhubung')`, 'the printer connected');
  const box = await app.find(`//label[normalize-space(.)='${SWITCH}']//input[@type='checkbox']`, 'the AI print switch');
  await app.driver.wait(async () => box.isEnabled(), 10_000);
  await box.click();
  await app.until(`document.querySelector('input[type=checkbox]:checked') !== null`, 'the switch on');
}

// What a printer received after the port's leading zeros (a freshly opened port gets 64 of them).
function afterZeros(bytes: Buffer): Buffer {
  let start = 0;
  while (start < bytes.length && bytes[start] === 0) start += 1;
  return bytes.subarray(start);
}

test('a weekly 58 mm report confirmed in the staff chat comes out of the printer of a window with the switch on', async ({
  signedInApp: app,
  account,
  printer,
}) => {
  await switchOnReportPrinting(app);
  const job = await assistantPrintJob(account, 'cetak laporan mingguan 58mm');
  expect([job.paper, job.status, job.report.period.kind]).toEqual(['58mm', 'pending', 'weekly']);

  const expected = Buffer.from(buildReportEscPos(job.report, '58mm'));
  await expect.poll(() => afterZeros(printer.received()).length, { timeout: PRINT_MS }).toBeGreaterThanOrEqual(expected.length);
  expect(afterZeros(printer.received()).toString('hex')).toBe(expected.toString('hex'));
  await expect.poll(async () => (await readJob(account, job.id)).status, { timeout: 20_000 }).toBe('submitted');
});

test('of two devices with the switch on, one prints the job, once', async ({ signedInApp: first, account, printer }, testInfo) => {
  const logs = testInfo.outputPath('second-device-logs');
  mkdirSync(logs, { recursive: true });
  const secondDesktop = await DesktopSession.start(logs);
  let secondPrinter: PtyPrinter | null = null;
  let second: DesktopApp | null = null;
  try {
    secondPrinter = await startPtyPrinter(testInfo.outputPath('second-printer.bin'));
    second = await DesktopApp.start(secondDesktop, { LUMARO_TEST_PORTS: testPortsFor(secondPrinter) });
    await signIn(second, account);
    await switchOnReportPrinting(first);
    await switchOnReportPrinting(second);

    const job = await assistantPrintJob(account, 'cetak laporan mingguan 58mm');
    await expect.poll(async () => (await readJob(account, job.id)).status, { timeout: PRINT_MS }).toBe('submitted');
    await new Promise((resolve) => setTimeout(resolve, SECOND_LOOK_MS));

    const expected = Buffer.from(buildReportEscPos(job.report, '58mm')).toString('hex');
    const outputs = [printer.received(), secondPrinter.received()].map((bytes) => afterZeros(bytes).toString('hex'));
    expect(outputs.filter((output) => output === expected)).toHaveLength(1);
    expect(outputs.filter((output) => output === '')).toHaveLength(1);
  } finally {
    await second?.stop();
    await secondPrinter?.stop();
    await secondDesktop.stop();
  }
});

// In a window that WebDriver controls, window.print() reached no print handler (no PDF ever appeared), so the
// road through the print dialog into a PDF is left open here (the shell's print window tests cover it for the
// report documents); this test takes what the page hands to window.print() and checks the job's end.
test('an A4 job prints from the report print page, handing the report with its figures to the print dialog', async ({
  signedInApp: app,
  account,
  printer,
}) => {
  const job = await assistantPrintJob(account, 'cetak laporan bulanan a4');
  expect(job.paper).toBe('a4');
  await app.open(`/laporan/cetak?job=${job.id}&store=${account.storeId}`);
  await app.waitForText('Kertas: A4 / PDF');
  await app.waitForText('Laporan siap. Periksa isinya lalu tekan Cetak laporan.');
  await app.run(`const print = window.print.bind(window);
    window.print = () => {
      const root = document.getElementById('lumaro-print-root');
      window.__printedReport = root ? root.textContent : '';
      print();
    };`);
  await app.click('Cetak laporan');
  await app.until(`document.body.innerText.includes('Data diserahkan ke layanan cetak.')`, 'the job handed over', PRINT_MS);

  const printed = (await app.run<string>('return window.__printedReport ?? null'))!.replace(/\u00a0/g, ' ');
  const money = (value: number) => `Rp ${new Intl.NumberFormat('id-ID', { maximumFractionDigits: 0 }).format(value)}`;
  expect(printed).toContain(account.storeName);
  expect(printed).toContain(job.report.period.label);
  for (const amount of [job.report.totals.revenue, job.report.totals.profit, job.report.totals.net_profit]) {
    expect(printed).toContain(money(amount));
  }
  expect((await readJob(account, job.id)).status).toBe('submitted');
  expect(afterZeros(printer.received()).length).toBe(0);
});

test.fixme('an A4 job printed from the page reaches a PDF through the print dialog', async () => {
  // Needs a window whose print() reaches the test build's print-to-file handler while driven.
});

test('a lumaro://print-report link handed to the executable opens the report print page of the running window', async ({
  signedInApp: app,
  account,
  desktop,
}) => {
  const job = await assistantPrintJob(account, 'cetak laporan mingguan 80mm');
  const link = `lumaro://print-report?job=${job.id}&store=${account.storeId}`;
  // A later start of the same profile hands its link to the running window and ends.
  const later = desktop.spawn('later-start', EXECUTABLE, [link], { stdio: 'ignore' });
  const code = await new Promise<number | null>((resolve) => later.once('exit', resolve));
  expect(code).toBe(0);
  await app.waitForPath('/laporan/cetak');
  expect(await app.run('return location.search')).toBe(`?job=${job.id}&store=${account.storeId}`);
  await app.waitForText('Kertas: Thermal 80 mm');
  await app.waitForText(account.storeName);
});

test('a print link the executable starts with before any sign-in opens its page after the sign-in', async ({
  desktop,
  printer,
  opener,
  account,
}) => {
  const job = await assistantPrintJob(account, 'cetak laporan mingguan 58mm');
  const link = `lumaro://print-report?job=${job.id}&store=${account.storeId}`;
  const app = await DesktopApp.start(desktop, { LUMARO_TEST_PORTS: testPortsFor(printer), LUMARO_TEST_OPENED_URLS: opener.file }, [link]);
  try {
    await app.waitForPath('/login', 60_000);
    await app.fill('Email', account.email);
    await app.fill('Kata Sandi', account.password);
    await app.click('Masuk');
    await app.waitForPath('/laporan/cetak');
    expect(await app.run('return location.search')).toBe(`?job=${job.id}&store=${account.storeId}`);
    await app.waitForText('Laporan siap. Periksa isinya lalu tekan Cetak laporan.');
  } finally {
    await app.stop();
  }
});
