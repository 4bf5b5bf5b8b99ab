import { Avatar, Dropdown, Label } from '@heroui/react';
import clsx from 'clsx';
import { useTheme } from 'next-themes';
import { useState } from 'react';
import { LuChevronDown, LuLogOut, LuMoon, LuSun } from 'react-icons/lu';
import type { AuthUser } from '@/lib/session/types';
import { setupDisplayName, setupInitials } from './wizardModel';

// The wizard's own profile menu: it goes by the resolved theme, unlike the shell's menu.
export function SetupProfileMenu({ user, busy, onSignOut }: { user: AuthUser | null; busy: boolean; onSignOut: () => void }) {
  const { resolvedTheme, setTheme } = useTheme();
  const [open, setOpen] = useState(false);
  const dark = resolvedTheme === 'dark';
  const name = setupDisplayName(user);
  return (
    <Dropdown isOpen={open} onOpenChange={setOpen}>
      <Dropdown.Trigger className="flex items-center gap-2.5 rounded-full py-1 pr-2 pl-1 hover:bg-surface/70 max-[640px]:p-0">
        <Avatar className="size-9 bg-primary-100 text-[var(--clay-action)]">
          {user?.image ? <Avatar.Image src={user.image} alt="" /> : null}
          <Avatar.Fallback className="text-sm font-bold">{setupInitials(name)}</Avatar.Fallback>
        </Avatar>
        <span className="flex flex-col text-left leading-tight max-[640px]:hidden">
          <span className="text-sm font-semibold">{name}</span>
          <span className="text-xs text-muted">{user?.email}</span>
        </span>
        <LuChevronDown aria-hidden="true" className={clsx('text-muted transition-transform max-[640px]:hidden', open && 'rotate-180')} />
      </Dropdown.Trigger>
      <Dropdown.Popover placement="bottom end" className="min-w-56">
        <Dropdown.Menu
          disabledKeys={busy ? ['sign-out'] : []}
          onAction={(key) => {
            if (key === 'theme') setTheme(dark ? 'light' : 'dark');
            if (key === 'sign-out') {
              setOpen(false);
              onSignOut();
            }
          }}
        >
          <Dropdown.Item id="theme" textValue={dark ? 'Gunakan mode terang' : 'Gunakan mode gelap'}>
            {dark ? <LuSun aria-hidden="true" /> : <LuMoon aria-hidden="true" />}
            <Label>{dark ? 'Gunakan mode terang' : 'Gunakan mode gelap'}</Label>
          </Dropdown.Item>
          <Dropdown.Item id="sign-out" textValue="Keluar" variant="danger">
            <LuLogOut aria-hidden="true" />
            <Label> Keluar</Label>
          </Dropdown.Item>
        </Dropdown.Menu>
      </Dropdown.Popover>
    </Dropdown>
  );
}
