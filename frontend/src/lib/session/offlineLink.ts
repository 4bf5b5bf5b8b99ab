// The session's calls into the offline store of the shell edition. The offline store installs
// itself here; until it does, a session works as if always online with nothing to open.
export interface OfflineSessionLink {
  openOfflineAccount(userId: string): Promise<void> | void;
  closeOfflineAccount(): void;
  isWorkingOffline(): boolean;
  setConnected(connected: boolean): void;
}

const detached: OfflineSessionLink = {
  openOfflineAccount() {},
  closeOfflineAccount() {},
  isWorkingOffline: () => false,
  setConnected() {},
};

let link: OfflineSessionLink = detached;

export function installOfflineSessionLink(next: OfflineSessionLink | null): void {
  link = next ?? detached;
}

export function offlineLink(): OfflineSessionLink {
  return link;
}
