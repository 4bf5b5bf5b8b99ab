// Puts the offline store in place for the shell edition: the local-first router becomes apiFetch and the
// session opens and closes the offline account. The web edition never loads this module.
import { setApiRouter } from '@/lib/api/api';
import { installOfflineSessionLink } from '@/lib/session/offlineLink';
import { closeOfflineAccount, openOfflineAccount } from './account';
import { routedFetch } from './router';
import { isWorkingOffline, setConnected } from './status';

export function installOfflineStore(): void {
  setApiRouter(routedFetch);
  installOfflineSessionLink({ openOfflineAccount, closeOfflineAccount, isWorkingOffline, setConnected });
}

export function uninstallOfflineStore(): void {
  setApiRouter(null);
  installOfflineSessionLink(null);
}
