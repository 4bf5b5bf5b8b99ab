import { describe, expect, it } from 'vitest';
import { canArmPull, indicatorHeight, indicatorText, pullDistance, releaseTriggers, type ScrollNode } from './pullToRefresh';

function node(parent: ScrollNode | null, box: Partial<ScrollNode> = {}, role: string | null = null): ScrollNode {
  return {
    scrollTop: 0,
    scrollHeight: 100,
    clientHeight: 100,
    parentElement: parent,
    getAttribute: (name) => (name === 'role' ? role : null),
    ...box,
  };
}

describe('arming a pull', () => {
  const body = node(null);
  const cases: { name: string; build: () => { target: ScrollNode; container: ScrollNode }; refreshing?: boolean; armed: boolean }[] = [
    {
      name: 'at the top of the container',
      build: () => {
        const c = node(body);
        return { container: c, target: node(node(c)) };
      },
      armed: true,
    },
    {
      name: 'while a refresh runs',
      build: () => {
        const c = node(body);
        return { container: c, target: node(c) };
      },
      refreshing: true,
      armed: false,
    },
    {
      name: 'with the container scrolled down',
      build: () => {
        const c = node(body, { scrollTop: 1 });
        return { container: c, target: node(c) };
      },
      armed: false,
    },
    {
      name: 'inside a scrolled inner list',
      build: () => {
        const c = node(body);
        const list = node(c, { scrollTop: 30, scrollHeight: 400, clientHeight: 200 });
        return { container: c, target: node(list) };
      },
      armed: false,
    },
    {
      name: 'inside an inner list at its own top',
      build: () => {
        const c = node(body);
        const list = node(c, { scrollTop: 0, scrollHeight: 400, clientHeight: 200 });
        return { container: c, target: node(list) };
      },
      armed: true,
    },
    {
      // scrollTop without overflow beyond 1 px is not a scrolled list
      name: 'inside a box that does not overflow by more than 1 px',
      build: () => {
        const c = node(body);
        const box = node(c, { scrollTop: 1, scrollHeight: 201, clientHeight: 200 });
        return { container: c, target: node(box) };
      },
      armed: true,
    },
    {
      name: 'inside a dialog placed in the body',
      build: () => {
        const c = node(body);
        const dialog = node(body, {}, 'dialog');
        return { container: c, target: node(dialog) };
      },
      armed: false,
    },
  ];
  for (const { name, build, refreshing = false, armed } of cases) {
    it(`${armed ? 'arms' : 'does not arm'} ${name}`, () => {
      const { target, container } = build();
      expect(canArmPull(target, container, refreshing)).toBe(armed);
    });
  }
});

describe('pull distance and release', () => {
  it.each([
    [0, 50, 50],
    [0, -20, 0],
    [0, 200, 110],
    [10, 10, 10],
  ])('a move of (%i, %i) pulls %i', (dx, dy, distance) => {
    expect(pullDistance(dx, dy)).toBe(distance);
  });

  it('ignores a move that is more sideways than down', () => {
    expect(pullDistance(-41, 40)).toBeNull();
  });

  it.each([
    [71, false, 'Tarik untuk memuat ulang', 71],
    [72, true, 'Lepas untuk memuat ulang', 72],
    [110, true, 'Lepas untuk memuat ulang', 72],
  ])('at %i px the release triggers: %s', (distance, triggers, text, height) => {
    expect(releaseTriggers(distance)).toBe(triggers);
    expect(indicatorText(distance, false)).toBe(text);
    expect(indicatorHeight(distance, false)).toBe(height);
  });

  it('shows the refreshing state at 44 px', () => {
    expect(indicatorText(0, true)).toBe('Memuat ulang…');
    expect(indicatorHeight(90, true)).toBe(44);
  });
});
