// A refusal that the HTTP layer turns into {"error": message} with the given status.
export class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
  ) {
    super(message);
  }
}
