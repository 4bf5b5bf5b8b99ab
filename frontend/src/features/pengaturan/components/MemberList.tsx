// "Anggota": the selected store's members, each with its role, the role editor and removal.
import { Button, Chip } from '@heroui/react';
import { LuPencil, LuPlus, LuTrash2 } from 'react-icons/lu';
import type { OrganizationMember } from '@/lib/api/organizations';
import type { MembersState } from '../useMembers';
import { RoleSelect } from './RoleSelect';

function MemberRow({ member, state }: { member: OrganizationMember; state: MembersState }) {
  const editing = state.editingId === member.id;
  const name = member.user.name || member.user.email;
  return (
    <li className="flex flex-wrap items-center gap-3 py-3">
      {member.user.image ? <img src={member.user.image} alt="" className="size-8 rounded-full object-cover" /> : null}
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-medium">{member.user.name}</span>
        <span className="truncate text-sm text-muted">{member.user.email}</span>
      </div>
      {editing ? (
        <div className="flex items-center gap-2">
          <RoleSelect label={`Peran ${name}`} hideLabel value={state.editRole} onChange={state.setEditRole} />
          <Button size="sm" isPending={state.savingRole} onPress={() => void state.saveRole()}>
            Simpan
          </Button>
          <Button size="sm" variant="secondary" onPress={state.cancelEdit}>
            Batal
          </Button>
        </div>
      ) : (
        <div className="flex items-center gap-1">
          <Chip size="sm">{member.role}</Chip>
          <Button isIconOnly size="sm" variant="ghost" aria-label={`Ubah peran ${name}`} onPress={() => state.startEdit(member)}>
            <LuPencil aria-hidden="true" />
          </Button>
          <Button
            isIconOnly
            size="sm"
            variant="ghost"
            className="text-danger"
            aria-label={`Hapus anggota ${name}`}
            onPress={() => void state.remove(member.id)}
          >
            <LuTrash2 aria-hidden="true" />
          </Button>
        </div>
      )}
    </li>
  );
}

export function MemberList({ state }: { state: MembersState }) {
  const { members, loading } = state;
  return (
    <section className="flex flex-col gap-2" aria-labelledby="anggota-heading">
      <div className="flex items-center justify-between gap-2">
        <h3 id="anggota-heading" className="text-lg font-bold">
          Anggota
        </h3>
        <Button size="sm" onPress={state.dialog.open}>
          <LuPlus aria-hidden="true" /> Tambah Anggota
        </Button>
      </div>
      {loading && members.length === 0 ? (
        <p className="text-sm text-muted">Memuat anggota...</p>
      ) : members.length === 0 ? (
        <p className="text-sm text-muted">Tidak ada anggota</p>
      ) : (
        <ul className="divide-y divide-separator" aria-label="Daftar anggota">
          {members.map((member) => (
            <MemberRow key={member.id} member={member} state={state} />
          ))}
        </ul>
      )}
    </section>
  );
}
