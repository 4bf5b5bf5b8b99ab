// The user's avatar: the photo, else the initials, else a person icon while the user loads.
import { Avatar } from '@heroui/react';
import { LuUser } from 'react-icons/lu';
import type { AuthUser } from '@/lib/session/types';
import { profileInitials } from './userIdentity';

// The initials are drawn by the style sheet, not written as text: a button around the avatar is named by
// its purpose ("Profil"), and a name that does not hold the visible text would fail WCAG 2.5.3.
function DrawnInitials({ initials }: { initials: string }) {
  return <span aria-hidden="true" data-initials={initials} className="before:content-[attr(data-initials)]" />;
}

export function ProfileAvatar({ user, loading, size = 'md' }: { user: AuthUser | null; loading: boolean; size?: 'sm' | 'md' | 'lg' }) {
  return (
    <Avatar size={size} className="shrink-0 bg-primary-100 text-[var(--clay-action)]">
      {user?.image ? <Avatar.Image src={user.image} alt="" /> : null}
      <Avatar.Fallback className="font-bold">
        {loading ? <LuUser aria-hidden="true" /> : <DrawnInitials initials={profileInitials(user)} />}
      </Avatar.Fallback>
    </Avatar>
  );
}
