import { describe, expect, it } from 'vitest';
import { safeConsentRedirect } from './consentRedirect';

describe('safeConsentRedirect', () => {
  it.each([
    ['https://chatgpt.com/connector/oauth/cb?code=abc&state=s', 'https://chatgpt.com/connector/oauth/cb?code=abc&state=s'],
    ['http://127.0.0.1:33418/callback?code=abc', 'http://127.0.0.1:33418/callback?code=abc'],
    ['cursor://anysphere.cursor-retrieval/oauth/callback?code=abc', 'cursor://anysphere.cursor-retrieval/oauth/callback?code=abc'],
    ['com.example.app:/cb?code=abc', 'com.example.app:/cb?code=abc'],
  ])('follows %s', (redirect, expected) => {
    expect(safeConsentRedirect(redirect)).toBe(expected);
  });

  it.each([
    'javascript:alert(document.cookie)',
    '  JavaScript:alert(1)',
    'java\tscript:alert(1)',
    'data:text/html,<script>alert(1)</script>',
    'vbscript:msgbox(1)',
    'blob:https://app.example/uuid',
    'file:///etc/passwd',
    'about:blank',
    '/ringkasan',
    '//evil.example/cb',
    '',
    42,
    null,
  ])('refuses %s', (redirect) => {
    expect(safeConsentRedirect(redirect)).toBeNull();
  });
});
