import { Avatar } from '@heroui/react';
import { LuUser } from 'react-icons/lu';
import type { AuthUser } from '@/lib/session/types';
import { profileInitials } from './userIdentity';

export function ProfileAvatar({ user, loading, size = 'md' }: { user: AuthUser | null; loading: boolean; size?: 'sm' | 'md' | 'lg' }) {
  return (
    <Avatar size={size} className="shrink-0 bg-primary-100 text-[var(--clay-action)]">
      {user?.image ? <Avatar.Image src={user.image} alt="" /> : null}
      <Avatar.Fallback className="font-bold">{loading ? <LuUser aria-hidden="true" /> : profileInitials(user)}</Avatar.Fallback>
    </Avatar>
  );
}
