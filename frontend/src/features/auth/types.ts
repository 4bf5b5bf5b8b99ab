export interface UserRecord {
  id: string;
  email: string;
  name?: string | null;
  image?: string | null;
  role?: string | null;
  [key: string]: unknown;
}

export interface SessionRecord {
  id: string;
  userId: string;
  token?: string;
  [key: string]: unknown;
}

// An answer of the sign-in service's session endpoint.
export interface SessionAnswer {
  session: SessionRecord;
  user: UserRecord;
}

export type SavedAccount = UserRecord & { token: string };
