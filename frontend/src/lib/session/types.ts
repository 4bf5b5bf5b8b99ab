export interface AuthUser {
  id: string;
  email: string;
  name?: string | null;
  image?: string | null;
  role?: string | null;
  [key: string]: unknown;
}

export interface AuthSession {
  id: string;
  userId: string;
  token?: string;
  [key: string]: unknown;
}

// An answer of the sign-in service's session endpoint.
export interface SessionAnswer {
  session: AuthSession;
  user: AuthUser;
}

export type SavedAccount = AuthUser & { token: string };
