// @vitest-environment jsdom
import { render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider, useLocation } from 'react-router';
import { describe, expect, it } from 'vitest';
import { ENTRY_DOCUMENT_PATH } from './EntryDocumentRedirect';
import { routes } from './routes';

function Where() {
  const { pathname, search, hash } = useLocation();
  return <p>{`at ${pathname}${search}${hash}`}</p>;
}

// The application's own entry for the index document, with the start of the application replaced by a probe.
function renderAt(entry: string) {
  const entryRoute = routes.find((route) => route.path === ENTRY_DOCUMENT_PATH);
  expect(entryRoute).toBeDefined();
  const router = createMemoryRouter([entryRoute!, { path: '/', element: <Where /> }, { path: '*', element: <p>no route</p> }], {
    initialEntries: [entry],
  });
  render(<RouterProvider router={router} />);
  return router;
}

describe('the index document path', () => {
  it.each([
    ['/index.html', 'at /'],
    ['/index.html?store=s-1', 'at /?store=s-1'],
    ['/index.html?a=1&b=2#bagian', 'at /?a=1&b=2#bagian'],
  ])('%s is the start of the application', async (entry, shown) => {
    const router = renderAt(entry);
    expect(await screen.findByText(shown)).toBeTruthy();
    // Replaced, so going back does not land on the index document again.
    expect(router.state.historyAction).toBe('REPLACE');
  });

  it('only the exact path: a page of that name elsewhere is no route', async () => {
    renderAt('/produk/index.html');
    expect(await screen.findByText('no route')).toBeTruthy();
  });
});
