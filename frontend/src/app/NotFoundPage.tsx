import { Button } from '@heroui/react';
import { useNavigate } from 'react-router';
import { useAuth } from '@/lib/auth/AuthProvider';
import { defaultPageKey } from '@/lib/auth/postLoginPath';

export function NotFoundPage() {
  const { user } = useAuth();
  const navigate = useNavigate();
  // The user's own role field, not the store role.
  const home = `/${defaultPageKey(user?.role)}`;
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-6">
      <h1 className="flex flex-col items-center gap-3 text-center">
        <span className="text-6xl font-bold">404</span>
        <span className="text-base font-normal">Halaman tidak ditemukan.</span>
      </h1>
      <Button variant="ghost" onPress={() => navigate(home, { replace: true })}>
        Kembali
      </Button>
    </div>
  );
}
