// The identity of an AI request is the session's user. The page's X-Lumaro-User and X-Lumaro-History-Owner are
// consistency hints: a value that names someone else (another sign-in in the meantime) is refused, never believed.
import type { ApiContext, SessionUser } from '../../api/context.js';
import { Reply } from '../../http/router.js';

export const USER_HEADER = 'x-lumaro-user';
export const HISTORY_OWNER_HEADER = 'x-lumaro-history-owner';

export const SESSION_CHANGED = new Reply(409, { code: 'SESSION_CHANGED' });
export const HISTORY_OWNER_MISMATCH = new Reply(403, { code: 'history_owner_mismatch' });

const header = (c: ApiContext, name: string) => {
  const value = c.req.headers[name];
  return typeof value === 'string' ? value.trim() : undefined;
};

// The session user, or the refusal to answer.
export async function aiCaller(c: ApiContext): Promise<SessionUser | Reply> {
  const session = await c.session();
  const claimed = header(c, USER_HEADER);
  if (claimed !== undefined && claimed !== session.user.id) return SESSION_CHANGED;
  const owner = header(c, HISTORY_OWNER_HEADER);
  if (owner !== undefined && owner !== session.user.id) return HISTORY_OWNER_MISMATCH;
  return session;
}
