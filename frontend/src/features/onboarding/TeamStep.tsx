import { Description, Input, Label, TextField } from '@heroui/react';
import { LuCircleCheck } from 'react-icons/lu';

interface TeamStepProps {
  storeName: string;
  memberAdded: boolean;
  email: string;
  onEmail: (value: string) => void;
}

export function TeamStep({ storeName, memberAdded, email, onEmail }: TeamStepProps) {
  return (
    <div className="flex flex-col gap-5">
      <div className="flex gap-3 rounded-[18px] bg-[color-mix(in_oklab,var(--success)_12%,transparent)] p-4">
        <LuCircleCheck aria-hidden="true" size={22} className="mt-0.5 shrink-0 text-[var(--success)]" />
        <div className="flex flex-col gap-0.5">
          <p className="text-sm font-bold">{storeName} berhasil dibuat</p>
          <p className="text-sm text-muted">
            {memberAdded
              ? 'Anggota tim sudah ditambahkan. Sekarang buka ruang kerja toko Anda.'
              : 'Satu langkah lagi. Tambahkan anggota tim atau lanjutkan sendiri.'}
          </p>
        </div>
      </div>
      {!memberAdded && (
        <TextField type="email" validationBehavior="aria" value={email} onChange={onEmail} className="flex flex-col gap-1.5">
          <Label className="flex items-center text-sm font-semibold">
            Email anggota
            <span className="ml-1.5 rounded-full bg-default px-2 py-0.5 text-[10px] font-semibold text-muted">Opsional</span>
          </Label>
          <Input placeholder="nama@contoh.com" className="h-11" />
          <Description>Akun dengan email ini perlu masuk ke Lumaro terlebih dahulu.</Description>
        </TextField>
      )}
      <p className="text-sm text-muted">Anggota ditambahkan dengan peran pengguna. Anda tetap menjadi admin toko.</p>
    </div>
  );
}
