import { describe, expect, it } from 'vitest';
import { PASSWORD_TOO_SHORT, SESSION_NOT_CREATED, UNEXPECTED_ERROR } from './loginTexts';
import { EMAIL_TAKEN, TOO_MANY_ATTEMPTS, WRONG_CREDENTIALS, isSignInServiceError, signInErrorText } from './signInErrors';

describe('signInErrorText', () => {
  it.each([
    ['a wrong password', { code: 'INVALID_EMAIL_OR_PASSWORD', message: 'Invalid email or password', status: 401 }, WRONG_CREDENTIALS],
    ['an unknown user reads as a wrong password', { code: 'USER_NOT_FOUND', message: 'User not found', status: 401 }, WRONG_CREDENTIALS],
    ['an e-mail taken at sign-up', { code: 'USER_ALREADY_EXISTS_USE_ANOTHER_EMAIL', message: 'User already exists.', status: 422 }, EMAIL_TAKEN],
    ['a short password, with the page\'s own text', { code: 'PASSWORD_TOO_SHORT', message: 'Password too short', status: 400 }, PASSWORD_TOO_SHORT],
    ['no session created', { code: 'FAILED_TO_CREATE_SESSION', message: 'Failed to create session', status: 500 }, SESSION_NOT_CREATED],
    ['the rate limit, which has no code', { message: 'Too many requests. Please try again later.', status: 429 }, TOO_MANY_ATTEMPTS],
    ['an unknown code', { code: 'SOMETHING_NEW', message: 'Something new', status: 400 }, UNEXPECTED_ERROR],
    ['a code inherited from Object', { code: 'toString', message: 'x', status: 400 }, UNEXPECTED_ERROR],
    ['no error object', null, UNEXPECTED_ERROR],
  ])('%s', (_, error, text) => {
    expect(signInErrorText(error, UNEXPECTED_ERROR)).toBe(text);
  });

  it('tells a service answer from a thrown failure of the page', () => {
    expect(isSignInServiceError({ status: 401, message: 'Invalid email or password' })).toBe(true);
    expect(isSignInServiceError(new Error('Browser belum dapat dibuka.'))).toBe(false);
    expect(isSignInServiceError('text')).toBe(false);
  });
});
