// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMembers } from './useMembers';

const api = vi.hoisted(() => ({
  addMember: vi.fn(),
  listMembers: vi.fn(),
  removeMember: vi.fn(),
  updateMember: vi.fn(),
}));
vi.mock('@/lib/api/organizations', () => api);

const member = (id: string, role: 'admin' | 'user') => ({ id, userId: `u${id}`, role, user: { id: `u${id}`, email: `${id}@toko.test`, name: id } });
let alerts: ReturnType<typeof vi.fn>;

beforeEach(() => {
  for (const fn of Object.values(api)) fn.mockReset();
  api.listMembers.mockResolvedValue([member('1', 'admin')]);
  alerts = vi.fn();
  vi.stubGlobal('alert', alerts);
  vi.stubGlobal('confirm', vi.fn(() => true));
});
afterEach(() => vi.unstubAllGlobals());

describe('member changes', () => {
  it.each([
    ['changing a role', 'updateMember', (state: ReturnType<typeof useMembers>) => state.saveRole(), 'Gagal mengubah peran anggota'],
    ['removing a member', 'removeMember', (state: ReturnType<typeof useMembers>) => state.remove('1'), 'Gagal menghapus anggota'],
  ] as const)('%s shows the failure text, else its own', async (_case, request, act_, fallback) => {
    const { result } = renderHook(() => useMembers('store-1'));
    await waitFor(() => expect(result.current.members).toHaveLength(1));
    act(() => result.current.startEdit(result.current.members[0]!));
    act(() => result.current.setEditRole('user'));
    api[request].mockRejectedValueOnce(new Error('Failed to update organization member')).mockRejectedValueOnce(new Error(''));
    await act(() => act_(result.current));
    await act(() => act_(result.current));
    expect(alerts.mock.calls).toEqual([['Failed to update organization member'], [fallback]]);
    expect(result.current.members).toEqual([member('1', 'admin')]);
    if (request === 'updateMember') expect(result.current.editingId).toBe('1');
  });

  it('a saved role closes the editor, sets the choice back to admin and reloads', async () => {
    const { result } = renderHook(() => useMembers('store-1'));
    await waitFor(() => expect(result.current.members).toHaveLength(1));
    act(() => result.current.startEdit(result.current.members[0]!));
    act(() => result.current.setEditRole('user'));
    api.updateMember.mockResolvedValue(member('1', 'user'));
    await act(() => result.current.saveRole());
    expect(api.updateMember).toHaveBeenCalledWith('store-1', '1', { role: 'user' });
    expect(result.current.editingId).toBeNull();
    expect(result.current.editRole).toBe('admin');
    expect(api.listMembers).toHaveBeenCalledTimes(2);
  });

  it('sends one change of role however often it is pressed while on its way', async () => {
    const { result } = renderHook(() => useMembers('store-1'));
    await waitFor(() => expect(result.current.members).toHaveLength(1));
    act(() => result.current.startEdit(result.current.members[0]!));
    act(() => result.current.setEditRole('user'));
    let answer!: (value: unknown) => void;
    api.updateMember.mockReturnValue(new Promise((done) => (answer = done)));
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.saveRole();
      void result.current.saveRole();
    });
    await act(async () => {
      answer(member('1', 'user'));
      await first;
    });
    expect(api.updateMember).toHaveBeenCalledTimes(1);
  });

  it('adds with the e-mail trimmed; a failure keeps the dialog open with the server text', async () => {
    const { result } = renderHook(() => useMembers('store-1'));
    act(() => {
      result.current.dialog.open();
      result.current.dialog.setEmail('   ');
    });
    await act(() => result.current.dialog.add());
    expect(api.addMember).not.toHaveBeenCalled();

    api.addMember.mockRejectedValueOnce(new Error('Pengguna tidak ditemukan')).mockResolvedValueOnce(member('2', 'user'));
    act(() => {
      result.current.dialog.setEmail('  rekan@toko.test ');
      result.current.dialog.setRole('user');
    });
    await act(() => result.current.dialog.add());
    expect(result.current.dialog.error).toBe('Pengguna tidak ditemukan');
    expect(result.current.dialog.isOpen).toBe(true);
    await act(() => result.current.dialog.add());
    expect(api.addMember).toHaveBeenLastCalledWith('store-1', { email: 'rekan@toko.test', role: 'user' });
    expect(result.current.dialog.isOpen).toBe(false);
    expect(result.current.dialog.error).toBeNull();
    expect(result.current.dialog.email).toBe('');
    expect(result.current.dialog.role).toBe('admin');
  });

  it('drops the member list of a store that is no longer selected', async () => {
    let answerFirst!: (value: unknown) => void;
    api.listMembers.mockImplementationOnce(() => new Promise((resolve) => (answerFirst = resolve)));
    api.listMembers.mockResolvedValueOnce([member('9', 'user')]);
    const { result, rerender } = renderHook(({ id }) => useMembers(id), { initialProps: { id: 'store-1' } });
    rerender({ id: 'store-2' });
    await waitFor(() => expect(result.current.members).toEqual([member('9', 'user')]));
    await act(async () => answerFirst([member('1', 'admin')]));
    expect(result.current.members).toEqual([member('9', 'user')]);
  });
});
