// The web edition's page that the desktop application opens in the user's browser: it starts the Google
// sign-in there for the application's login state.
import { Spinner } from '@heroui/react';
import { useLocation } from 'react-router';
import { NotConnectedView, SignInPanel } from './SignInPanel';
import { CONNECTING_TEXT, CONNECTING_TITLE } from './texts';
import { useDesktopSignInStart } from './useDesktopSignInStart';

export function DesktopSignInPage() {
  const view = useDesktopSignInStart(useLocation().search);
  return (
    <SignInPanel>
      {view === 'working' ? (
        <div role="status" className="flex flex-col items-center gap-3">
          <Spinner />
          <p className="text-base font-bold">{CONNECTING_TITLE}</p>
          <p className="text-sm text-muted">{CONNECTING_TEXT}</p>
        </div>
      ) : (
        <NotConnectedView />
      )}
    </SignInPanel>
  );
}
