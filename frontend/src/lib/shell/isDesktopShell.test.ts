import { afterEach, describe, expect, it, vi } from 'vitest';
import { isDesktopShell } from './isDesktopShell';

const CHROME = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/138.0 Safari/537.36';
const SHELL = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) LumaroShell/0.1.25';

afterEach(() => vi.unstubAllGlobals());

describe('isDesktopShell', () => {
  it('is false without a window', () => {
    expect(isDesktopShell()).toBe(false);
  });

  it.each([
    ['an ordinary browser', {}, CHROME, false],
    ['the script interface', { __LUMARO__: { invoke() {} } }, CHROME, true],
    ['the internal bridge', { __LUMARO_INTERNALS__: {} }, CHROME, true],
    ['the flag set to true', { __LUMARO_DESKTOP__: true }, CHROME, true],
    ['the flag set to a truthy text', { __LUMARO_DESKTOP__: 'true' }, CHROME, false],
    ['the flag set to false', { __LUMARO_DESKTOP__: false }, CHROME, false],
    ['the product token in the user agent', {}, SHELL, true],
    ['the product name without its version separator', {}, `${CHROME} LumaroShell`, false],
  ])('%s', (_name, globals, userAgent, expected) => {
    vi.stubGlobal('window', { ...globals });
    vi.stubGlobal('navigator', { userAgent });
    expect(isDesktopShell()).toBe(expected);
  });
});
