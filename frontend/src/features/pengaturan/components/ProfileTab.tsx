// "Profil": the signed-in user's name and e-mail, read-only.
import { Input, Label, TextField } from '@heroui/react';
import { useAuth } from '@/lib/auth/AuthProvider';
import { NO_PHONE } from '../settingsTexts';

const LOADING_TEXT = 'Loading...';

function ReadOnlyField({ label, value }: { label: string; value: string }) {
  return (
    <TextField isReadOnly value={value} fullWidth>
      <Label>{label}</Label>
      <Input />
    </TextField>
  );
}

export function ProfileTab() {
  const { user, loading } = useAuth();
  const shown = (value: string | null | undefined) => (loading ? LOADING_TEXT : (value ?? ''));
  return (
    <div className="flex max-w-[28rem] flex-col gap-4">
      <ReadOnlyField label="Nama" value={shown(user?.name)} />
      <ReadOnlyField label="Email" value={shown(user?.email)} />
      <ReadOnlyField label="Nomor Telepon" value={NO_PHONE} />
    </div>
  );
}
