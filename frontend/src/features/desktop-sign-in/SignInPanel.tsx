// The raised sign-in panel under the heading "lumaro" that the browser pages of the desktop sign-in share.
import { buttonVariants } from '@heroui/react';
import type { ReactNode } from 'react';
import { NOT_CONNECTED_TEXT, NOT_CONNECTED_TITLE, OPEN_APP, TRANSFER_TEXT, TRANSFER_TITLE } from './texts';

export function SignInPanel({ children }: { children: ReactNode }) {
  return (
    <main className="flex min-h-dvh items-center justify-center bg-background p-6">
      <div className="login-clay-panel flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <h1 className="text-2xl font-extrabold tracking-tight">lumaro</h1>
        {children}
      </div>
    </main>
  );
}

export function NotConnectedView() {
  return (
    <div role="alert" className="flex flex-col items-center gap-2">
      <p className="text-base font-bold">{NOT_CONNECTED_TITLE}</p>
      <p className="text-sm text-muted">{NOT_CONNECTED_TEXT}</p>
    </div>
  );
}

// Opens the sign-in link only on the user's tap; the link is the one thing this page hands on.
export function ReturnLinkView({ link }: { link: string }) {
  return (
    <div role="status" className="flex w-full flex-col items-center gap-3">
      <p className="text-base font-bold">{TRANSFER_TITLE}</p>
      <p className="text-sm text-muted">{TRANSFER_TEXT}</p>
      <a href={link} className={`${buttonVariants({ variant: 'primary', size: 'lg', fullWidth: true })} no-underline`}>
        {OPEN_APP}
      </a>
    </div>
  );
}
