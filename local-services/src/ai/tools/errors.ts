// A tool's refusal: the text to show (Indonesian) and a stable code a channel can map.
import { HttpError } from '../../http/errors.js';

export type ToolErrorCode = 'invalid_input' | 'not_found' | 'conflict' | 'consent_required' | 'unknown_tool';

export class ToolError extends Error {
  constructor(
    readonly code: ToolErrorCode,
    message: string,
  ) {
    super(message);
  }
}

// The shop API's own refusals carry the same kind of text; their status says which code it is.
export function asToolError(error: unknown): ToolError | null {
  if (error instanceof ToolError) return error;
  if (error instanceof HttpError) {
    const code = error.status === 404 ? 'not_found' : error.status === 409 ? 'conflict' : 'invalid_input';
    return new ToolError(code, error.message);
  }
  return null;
}
