// The web edition leaves the app for the AI app's address (kept apart so tests can see where it goes).
export function leavePage(url: string): void {
  window.location.assign(url);
}
