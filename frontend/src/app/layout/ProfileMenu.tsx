// The profile menu in its three forms: expanded sidebar, collapsed sidebar and narrow header.
import { Button, Disclosure, Label, Switch } from '@heroui/react';
import { useState } from 'react';
import { LuCheck, LuIdCard, LuLogOut, LuMoon, LuShield, LuSun, LuUserPlus } from 'react-icons/lu';
import { useNavigate } from 'react-router';
import { MobileOverlay } from '@/components/MobileOverlay';
import { clearSession } from '@/lib/session/sessionToken';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { useAuth } from '@/lib/auth/AuthProvider';
import { ProfileAvatar } from './ProfileAvatar';
import { StoreSwitcher } from './StoreSwitcher';
import { useAccountSwitch } from './useAccountSwitch';
import { useThemeChoice } from './useThemeChoice';
import { profileEmail, profileName } from './userIdentity';
import { OverlayHeader } from '@/components/OverlayHeader';

export const PROFILE_TITLE = 'Profil';

function useSignOut(): () => Promise<void> {
  const { signOut } = useAuth();
  const navigate = useNavigate();
  return async () => {
    await signOut();
    navigate('/login', { replace: true });
  };
}

interface ProfileMenuProps {
  collapsed?: boolean;
  isMobile?: boolean;
  pageTitle?: string | null;
}

export function ProfileMenu({ collapsed = false, isMobile = false, pageTitle = null }: ProfileMenuProps) {
  if (isMobile) return <MobileProfileHeader pageTitle={pageTitle} />;
  if (collapsed) return <CollapsedProfile />;
  return <ExpandedProfile />;
}

function ThemeIcon({ isDark }: { isDark: boolean }) {
  return isDark ? <LuMoon aria-hidden="true" /> : <LuSun aria-hidden="true" />;
}

function ExpandedProfile() {
  const { user, loading } = useAuth();
  const theme = useThemeChoice();
  const logout = useSignOut();
  return (
    <Disclosure className="w-full">
      <Disclosure.Heading>
        <Disclosure.Trigger className="flex w-full items-center gap-3 rounded-[14px] p-2 text-left hover:bg-default">
          <ProfileAvatar user={user} loading={loading} size="sm" />
          <span className="flex min-w-0 flex-1 flex-col">
            <span className="truncate text-sm font-semibold">{profileName(user)}</span>
            <span className="truncate text-xs text-muted">{profileEmail(user)}</span>
          </span>
          <Disclosure.Indicator className="text-muted" />
        </Disclosure.Trigger>
      </Disclosure.Heading>
      <Disclosure.Content>
        <Disclosure.Body className="flex flex-col gap-1 px-1 pt-1 pb-1">
          <Button variant="ghost" fullWidth className="justify-start" onPress={theme.toggle}>
            <ThemeIcon isDark={theme.isDark} />
            {theme.isDark ? 'Dark' : 'Light'}
          </Button>
          <Button variant="ghost" fullWidth className="justify-start text-danger" onPress={() => void logout()}>
            <LuLogOut aria-hidden="true" />
            Logout
          </Button>
        </Disclosure.Body>
      </Disclosure.Content>
    </Disclosure>
  );
}

function CollapsedProfile() {
  const { user, loading } = useAuth();
  const theme = useThemeChoice();
  return (
    <div className="flex flex-col items-center gap-2">
      <Button isIconOnly variant="ghost" aria-label={theme.isDark ? 'Dark' : 'Light'} onPress={theme.toggle}>
        <ThemeIcon isDark={theme.isDark} />
      </Button>
      <ProfileAvatar user={user} loading={loading} size="sm" />
    </div>
  );
}

function MobileProfileHeader({ pageTitle }: { pageTitle: string | null }) {
  const { user, loading } = useAuth();
  const [open, setOpen] = useState(false);
  return (
    <header className="app-mobile-header flex shrink-0 items-center gap-2 bg-background px-4 pb-2">
      <h1 className="min-w-0 flex-1 truncate text-xl font-bold tracking-tight">{pageTitle ?? 'lumaro'}</h1>
      <StoreSwitcher />
      <button
        type="button"
        aria-label={PROFILE_TITLE}
        aria-haspopup="dialog"
        onClick={() => setOpen(true)}
        className="rounded-full ring-2 ring-surface"
      >
        <ProfileAvatar user={user} loading={loading} size="sm" />
      </button>
      {open && <MobileProfileOverlay onClose={() => setOpen(false)} />}
    </header>
  );
}

function RoleLine({ role }: { role: string | null | undefined }) {
  const text = role || 'User';
  const Icon = role === 'admin' ? LuShield : LuIdCard;
  return (
    <span className="inline-flex items-center gap-1.5 rounded-full bg-default px-3 py-1 text-xs font-semibold text-muted">
      <Icon aria-hidden="true" />
      {text.charAt(0).toUpperCase() + text.slice(1)}
    </span>
  );
}

function SavedAccountsBlock() {
  const navigate = useNavigate();
  const { accounts, activeToken, checkingId, error, switchTo } = useAccountSwitch();
  const addAccount = () => {
    clearSession();
    navigate('/login', { replace: true });
  };
  return (
    <section className="flex flex-col gap-2 rounded-[24px] bg-surface p-4 shadow-raised">
      <h3 className="text-sm font-bold">Akun di perangkat ini</h3>
      <ul className="flex flex-col gap-1">
        {accounts.map((account) => {
          const active = account.token === activeToken;
          return (
            <li key={account.id}>
              <Button
                variant={active ? 'secondary' : 'ghost'}
                fullWidth
                className="justify-between"
                isDisabled={active || checkingId !== null}
                onPress={() => void switchTo(account)}
              >
                <span className="truncate">{checkingId === account.id ? 'Memeriksa…' : account.email}</span>
                {active && (
                  <span role="img" aria-label="Akun aktif" className="text-success">
                    <LuCheck aria-hidden="true" />
                  </span>
                )}
              </Button>
            </li>
          );
        })}
      </ul>
      {error && (
        <p role="alert" className="text-sm text-danger">
          {error}
        </p>
      )}
      <Button variant="tertiary" fullWidth onPress={addAccount}>
        <LuUserPlus aria-hidden="true" />
        Tambah akun
      </Button>
    </section>
  );
}

function MobileProfileOverlay({ onClose }: { onClose: () => void }) {
  const { user, loading } = useAuth();
  const theme = useThemeChoice();
  const logout = useSignOut();
  return (
    <MobileOverlay label={PROFILE_TITLE}>
      <OverlayHeader title={PROFILE_TITLE} onClose={onClose} />
      <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto overscroll-contain px-4 pb-6">
        <section className="flex flex-col items-center gap-2 rounded-[24px] bg-surface px-4 py-6 text-center shadow-raised">
          <ProfileAvatar user={user} loading={loading} size="lg" />
          <p className="text-lg font-bold">{loading ? 'Loading...' : profileName(user)}</p>
          <p className="text-sm text-muted">{profileEmail(user)}</p>
          <RoleLine role={user?.role} />
        </section>
        {isDesktopShell() && <SavedAccountsBlock />}
        <section className="flex items-center justify-between rounded-[24px] bg-surface p-4 shadow-raised">
          <Switch isSelected={theme.isDark} onChange={theme.toggle} className="w-full justify-between">
            <Switch.Content className="flex items-center gap-2">
              <ThemeIcon isDark={theme.isDark} />
              <Label>{theme.isDark ? 'Dark Mode' : 'Light Mode'}</Label>
            </Switch.Content>
            <Switch.Control>
              <Switch.Thumb />
            </Switch.Control>
          </Switch>
        </section>
        <Button variant="danger-soft" fullWidth onPress={() => void logout()}>
          <LuLogOut aria-hidden="true" />
          Logout
        </Button>
      </div>
    </MobileOverlay>
  );
}
