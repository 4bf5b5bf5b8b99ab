// Opens the report print page for `lumaro://print-report` links handed to the desktop executable: the link it
// started with and every later one. A signed-out window keeps the page for after the sign-in (the route guard).
import { useEffect, useRef } from 'react';
import { useNavigate } from 'react-router';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { shellInterface, type Unlisten } from '@/lib/shell/shellInterface';
import { takeStartLinks } from '@/lib/shell/startLinks';
import { parsePrintReportLink } from './printReportLink';

function firstPrintPath(urls: unknown): string | null {
  if (!Array.isArray(urls)) return null;
  for (const url of urls) {
    const path = parsePrintReportLink(url);
    if (path) return path;
  }
  return null;
}

export function PrintReportLinkListener() {
  const navigate = useNavigate();
  // Subscribed once: a navigation must not end the subscription and start another.
  const latestNavigate = useRef(navigate);
  latestNavigate.current = navigate;
  useEffect(() => {
    if (!isDesktopShell()) return;
    let left = false;
    let unlisten: Unlisten | null = null;
    const open = (urls: unknown) => {
      const path = firstPrintPath(urls);
      if (path && !left) void latestNavigate.current(path);
    };
    void (async () => {
      try {
        const { deepLink } = shellInterface();
        const stop = await deepLink.onOpenUrl(open);
        if (left) return stop();
        unlisten = stop;
        // Only print links: a sign-in link the window started with is the sign-in page's.
        open(await takeStartLinks((url) => parsePrintReportLink(url) !== null));
      } catch {
        // no deep links in this window: the page is reached from the assistant's link instead
      }
    })();
    return () => {
      left = true;
      unlisten?.();
    };
  }, []);
  return null;
}
