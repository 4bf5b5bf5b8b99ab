// Lint rules for the web application, the stand-in services and the browser tests.
import { readdirSync } from 'node:fs';
import js from '@eslint/js';
import importPlugin from 'eslint-plugin-import';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

const SRC = 'frontend/src';
const features = readdirSync(`${SRC}/features`, { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

// A feature reaches another feature only through that feature's index.ts.
const featureBoundaries = features.map((feature) => ({
  files: [`${SRC}/features/${feature}/**/*.{ts,tsx}`],
  // A test may take another feature's internals as its fixture.
  ignores: ['**/*.test.{ts,tsx}'],
  rules: {
    'no-restricted-imports': [
      'error',
      {
        patterns: [
          {
            regex: `^@/features/(?!${feature}/)[^/]+/.+`,
            message: 'Import another feature through its index.ts only.',
          },
        ],
      },
    ],
  },
}));

export default tseslint.config(
  { ignores: ['**/node_modules/**', '**/dist/**', 'build*/**', 'local-services/.data/**', '**/*.d.ts'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2023, sourceType: 'module' },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
      '@typescript-eslint/no-explicit-any': 'off',
      // TypeScript checks names; the few plain .mjs scripts run in Node or a page.
      'no-undef': 'off',
    },
  },
  {
    files: [`${SRC}/**/*.{ts,tsx}`],
    plugins: { import: importPlugin, 'react-hooks': reactHooks },
    settings: {
      'import/resolver': { typescript: { project: 'frontend/tsconfig.json' } },
    },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      // Shared code stays below the features, and the features below the application.
      'import/no-restricted-paths': [
        'error',
        {
          zones: [
            { target: `${SRC}/lib`, from: [`${SRC}/features`, `${SRC}/app`], message: 'Shared code must not import features or the app.' },
            {
              target: `${SRC}/components`,
              from: [`${SRC}/features`, `${SRC}/app`],
              message: 'Shared components must not import features or the app.',
            },
            { target: `${SRC}/features`, from: `${SRC}/app`, message: 'Features must not import the app.' },
          ],
        },
      ],
      'import/no-cycle': ['error', { ignoreExternal: true }],
    },
  },
  // Playwright reads a fixture's dependencies from its first parameter, so an empty pattern is how a fixture says it needs none.
  { files: ['e2e/**/*.ts'], rules: { 'no-empty-pattern': 'off' } },
  ...featureBoundaries,
);
