// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import type { ShellInterface } from '@/lib/shell/shellInterface';
import { takeStartLinks } from '@/lib/shell/startLinks';
import { PrintReportLinkListener } from './PrintReportLinkListener';
import { parsePrintReportLink } from './printReportLink';

const JOB = '6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f';
const STORE = '7d2f5a8e-3c1b-4e6f-9a0d-1b2c3d4e5f60';
const PAGE = `/laporan/cetak?job=${JOB}&store=${STORE}`;
const query = `job=${JOB}&store=${STORE}`;

describe('parsePrintReportLink', () => {
  it.each([
    [`lumaro://print-report?${query}`, PAGE],
    [`lumaro://print-report/?${query}`, PAGE],
    [`lumaro://print-report?store=${STORE}&job=${JOB}&extra=1`, PAGE],
    [`LUMARO://print-report?${query}`, PAGE],
    // Not of the UUID versions the API issues, but of the hexadecimal form the link accepts.
    [`lumaro://print-report?job=00000000-0000-0000-0000-000000000000&store=${STORE}`, `/laporan/cetak?job=00000000-0000-0000-0000-000000000000&store=${STORE}`],
    [`lumaro://print-report:8080?${query}`, null],
    [`lumaro://print-report?${query}#top`, null],
    [`lumaro://print-report?${query}#`, null],
    [`lumaro://print-report/laporan?${query}`, null],
    [`lumaro://print-report//?${query}`, null],
    [`lumaro://admin:rahasia@print-report?${query}`, null],
    [`lumaro://user@print-report?${query}`, null],
    [`lumaro://oauth/callback?${query}`, null],
    [`lumaro:print-report?${query}`, null],
    [`https://print-report?${query}`, null],
    [`lumaro://print-report?job=${JOB}`, null],
    [`lumaro://print-report?job=${JOB}x&store=${STORE}`, null],
    [`lumaro://print-report?job=${JOB.replace(/-/g, '')}&store=${STORE}`, null],
    [`lumaro://print-report?job=${JOB}&store=../${STORE}`, null],
    [`lumaro://print-report?job=${JOB.replace('6', 'g')}&store=${STORE}`, null],
    ['nicht eine adresse', null],
    [42, null],
  ])('%j → %j', (link, path) => {
    expect(parsePrintReportLink(link)).toBe(path);
  });
});

describe('PrintReportLinkListener', () => {
  let newLinks: ((urls: string[]) => void) | null = null;
  let unlistened = 0;
  afterEach(() => {
    cleanup();
    delete window.__LUMARO__;
  });

  function installShell(start: string[] | null) {
    unlistened = 0;
    window.__LUMARO__ = {
      invoke: async () => null,
      deepLink: {
        getCurrent: async () => start,
        onOpenUrl: async (handler: (urls: string[]) => void) => {
          newLinks = handler;
          return () => void (unlistened += 1);
        },
      },
    } as unknown as ShellInterface;
  }

  async function mount() {
    const router = createMemoryRouter([{ path: '*', element: <PrintReportLinkListener /> }], { initialEntries: ['/ringkasan'] });
    const view = render(<RouterProvider router={router} />);
    await act(async () => undefined);
    return { router, view };
  }

  it('opens the page of the first print link the window started with, and leaves a sign-in link for the sign-in page', async () => {
    const signIn = 'lumaro://oauth/callback?token=t&state=abcdefghijklmnopqrst';
    installShell([signIn, `lumaro://print-report:1?${query}`, `lumaro://print-report?${query}`]);
    const { router } = await mount();
    expect(router.state.location.pathname + router.state.location.search).toBe(PAGE);
    expect(await takeStartLinks(() => true)).toEqual([signIn, `lumaro://print-report:1?${query}`]);
  });

  it('opens the page for a later link and ignores batches without a valid one', async () => {
    installShell(null);
    const { router, view } = await mount();
    act(() => newLinks!([`lumaro://print-report?job=bad&store=${STORE}`]));
    expect(router.state.location.pathname).toBe('/ringkasan');
    act(() => newLinks!([`lumaro://print-report/?${query}`]));
    expect(router.state.location.pathname + router.state.location.search).toBe(PAGE);
    view.unmount();
    expect(unlistened).toBe(1);
  });

  it('does nothing outside the desktop shell', async () => {
    const { router } = await mount();
    expect(router.state.location.pathname).toBe('/ringkasan');
  });
});
