// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { lazy } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { PAGE_LOADING_TEXT, PageSuspense } from './PageSuspense';
import { ListLoading } from '@/components/list/ListStatus';

afterEach(cleanup);

describe('loading states', () => {
  it('a page module still on its way shows skeleton rows in the first frame', () => {
    const Never = lazy(() => new Promise<never>(() => undefined));
    const { container } = render(
      <PageSuspense>
        <Never />
      </PageSuspense>,
    );
    expect(screen.getByRole('status').getAttribute('aria-busy')).toBe('true');
    expect(screen.getByLabelText(PAGE_LOADING_TEXT)).toBeTruthy();
    expect(container.querySelectorAll('[data-skeleton-row]').length).toBeGreaterThan(0);
  });

  it('a list whose rows load shows skeleton rows under its own label', () => {
    const { container } = render(<ListLoading label="Memuat transaksi" />);
    expect(screen.getByRole('status').contains(screen.getByLabelText('Memuat transaksi'))).toBe(true);
    expect(container.querySelectorAll('[data-skeleton-row]').length).toBeGreaterThan(0);
  });
});
