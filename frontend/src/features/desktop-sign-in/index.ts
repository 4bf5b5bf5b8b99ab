// The desktop sign-in through the system browser: its start and link intake on the sign-in page, the
// browser's page and the callback page's hand-over.
export { DesktopSignInPage } from './DesktopSignInPage';
export { ReturnLinkView, SignInPanel } from './SignInPanel';
export { clearPendingState } from './signInState';
export { startDesktopSignIn } from './startDesktopSignIn';
export { transferSession, transferState } from './transferSession';
export { useSignInLinkIntake, type IntakeHandlers } from './useSignInLinkIntake';
export { BROWSER_OPENED, LINK_CHECK_FAILED, LINK_NOT_VERIFIED, SIGNED_IN_OPENING, VERIFYING } from './texts';
