// The links the window was started with, read from the shell once and shared: the shell hands them out only
// once, so each taker gets the links it accepts and leaves the others for the rest (a sign-in link for the
// sign-in page, a print link for the report print page).
import { shellInterface, type ShellInterface } from './shellInterface';

type DeepLinks = ShellInterface['deepLink'];

// One batch per shell interface object: a new window (or a test's new stand-in) reads its own.
const batches = new WeakMap<DeepLinks, Promise<string[]>>();

export function startLinkBatch(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((url): url is string => typeof url === 'string') : [];
}

/** The start links that `accepts` takes, removed from the batch so no one else replays them. */
export async function takeStartLinks(accepts: (url: string) => boolean): Promise<string[]> {
  const deepLink = shellInterface().deepLink;
  let batch = batches.get(deepLink);
  if (!batch) {
    batch = deepLink.getCurrent().then(startLinkBatch);
    batches.set(deepLink, batch);
  }
  const links = await batch;
  const taken = links.filter(accepts);
  for (const url of taken) links.splice(links.indexOf(url), 1);
  return taken;
}
