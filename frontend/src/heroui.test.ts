/// <reference types="node" />
// heroui.css imports the component library's sheets one by one: a component the application starts to
// use without its sheet here renders unstyled, and a sheet nothing uses any more only weighs on the
// first load. Follows what the library's components render down to the style sheets they need.
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const SOURCE = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const REACT_DIST = dirname(require.resolve('@heroui/react'));
const STYLES_DIST = dirname(require.resolve('@heroui/styles'));

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

// Value names of `import { … } from '<module>'` statements, type-only ones left out.
function importedNames(text: string, module: string): string[] {
  const pattern = new RegExp(`import\\s*(type\\s*)?\\{([^}]*)\\}\\s*from\\s*'${module}'`, 'g');
  return [...text.matchAll(pattern)]
    .filter((match) => !match[1])
    .flatMap((match) => match[2].split(','))
    .map((name) => name.trim())
    .filter((name) => name !== '' && !name.startsWith('type '))
    .map((name) => name.split(/\s+as\s+/)[0]);
}

// Variant function name -> the sheet (components/<name>.css) holding the classes it gives out.
function variantSheets(): Map<string, string> {
  const sheets = new Map<string, string>();
  const components = join(STYLES_DIST, 'components');
  for (const entry of readdirSync(components, { withFileTypes: true })) {
    if (!entry.isDirectory()) continue;
    for (const file of readdirSync(join(components, entry.name))) {
      if (!file.endsWith('.styles.js')) continue;
      const text = readFileSync(join(components, entry.name, file), 'utf8');
      for (const match of text.matchAll(/const (\w+Variants)\s*=/g)) sheets.set(match[1], entry.name);
    }
  }
  return sheets;
}

// Sheets the application needs: those of the variants its own code and the library's modules it
// reaches (following their relative imports) take from '@heroui/styles'.
function neededSheets(): Set<string> {
  const variants = variantSheets();
  const index = readFileSync(join(REACT_DIST, 'index.js'), 'utf8');
  const exportedFrom = new Map<string, string>();
  for (const match of index.matchAll(/export \{([^}]*)\} from '(\.[^']+)'/g)) {
    for (const name of match[1].split(',')) exportedFrom.set(name.trim().split(/\s+as\s+/).pop()!, resolve(REACT_DIST, match[2]));
  }
  const needed = new Set<string>();
  const take = (variant: string) => {
    const sheet = variants.get(variant);
    if (sheet) needed.add(sheet);
  };
  const visited = new Set<string>();
  const visit = (file: string) => {
    if (visited.has(file)) return;
    visited.add(file);
    const text = readFileSync(file, 'utf8');
    importedNames(text, '@heroui/styles').forEach(take);
    for (const match of text.matchAll(/(?:from|import)\s*'(\.[^']+)'/g)) visit(resolve(dirname(file), match[1]));
  };
  for (const file of sourceFiles(SOURCE)) {
    const text = readFileSync(file, 'utf8');
    importedNames(text, '@heroui/styles').forEach(take);
    for (const name of importedNames(text, '@heroui/react')) {
      take(name);
      const module = exportedFrom.get(name);
      if (module) visit(module);
    }
  }
  return needed;
}

const libraryOrder = [
  ...readFileSync(join(STYLES_DIST, 'components', 'index.css'), 'utf8').matchAll(/@import "\.\/([\w-]+)\.css"/g),
].map((match) => match[1]);
const imported = [...readFileSync(join(SOURCE, 'heroui.css'), 'utf8').matchAll(/@import '@heroui\/styles\/components\/([\w-]+)\.css'/g)].map(
  (match) => match[1],
);

describe('the component sheets of heroui.css', () => {
  const needed = neededSheets();

  it('include every sheet a component the application renders needs', () => {
    expect([...needed].filter((sheet) => !imported.includes(sheet)).sort()).toEqual([]);
  });

  it('hold no sheet that nothing renders', () => {
    expect(imported.filter((sheet) => !needed.has(sheet))).toEqual([]);
  });

  it("come in the library's own order, once each", () => {
    expect(imported).toEqual(libraryOrder.filter((sheet) => imported.includes(sheet)));
  });
});
