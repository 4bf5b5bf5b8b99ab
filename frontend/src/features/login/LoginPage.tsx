// The sign-in page: e-mail and password sign-in or sign-up, Google, and the accounts saved
// on this device (shell edition). Outside the session provider: it leaves for the next page.
import { LoginForm } from './LoginForm';
import { LoginIntro } from './LoginIntro';
import { LoginChecking, SignedInCard } from './LoginViews';
import { useLoginPage } from './useLoginPage';

export function LoginPage() {
  const page = useLoginPage();
  if (page.checking) return <LoginChecking />;
  if (page.pageSession) return <SignedInCard session={page.pageSession} onContinue={page.leave} onSignOut={page.signOutHere} />;
  const intro = page.mobileStep === 'intro';
  return (
    <main className="min-h-dvh overflow-y-auto bg-background" style={{ height: '100dvh' }}>
      <div className="mx-auto grid min-h-full w-full max-w-6xl items-center gap-12 px-5 py-8 sm:px-8 lg:grid-cols-2 lg:px-12">
        <div className={intro ? 'block' : 'hidden lg:block'}>
          <LoginIntro signUp={page.form.signUp} onContinue={page.showForm} />
        </div>
        <div className={intro ? 'hidden lg:flex lg:justify-end' : 'flex justify-center lg:justify-end'}>
          <LoginForm {...page.form} />
        </div>
      </div>
    </main>
  );
}
