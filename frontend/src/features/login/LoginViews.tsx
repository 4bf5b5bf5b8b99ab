// The sign-in page's views besides the form: the check on arrival and the web edition's signed-in card.
import { Button, Card, Spinner } from '@heroui/react';
import { LOADING_TEXT } from './loginTexts';
import type { PageSession } from './sessionAnswer';

export function LoginChecking() {
  return (
    <main className="flex min-h-dvh flex-col items-center justify-center gap-3 bg-background">
      <div role="status" className="flex flex-col items-center gap-3">
        <Spinner />
        <p className="text-sm text-muted">{LOADING_TEXT}</p>
      </div>
    </main>
  );
}

export function SignedInCard({ session, onContinue, onSignOut }: { session: PageSession; onContinue: () => void; onSignOut: () => void }) {
  return (
    <main className="flex min-h-dvh items-center justify-center bg-background p-4">
      <Card className="w-full max-w-sm">
        <Card.Header>
          <h1 className="text-xl font-extrabold">Selamat datang kembali!</h1>
          <Card.Description>Anda sudah masuk</Card.Description>
        </Card.Header>
        <Card.Content className="flex flex-col gap-2 text-sm">
          <p>
            <span className="text-muted">Email</span>
            <br />
            <span className="font-semibold">{session.user.email}</span>
          </p>
          {session.user.name && (
            <p>
              <span className="text-muted">Nama</span>
              <br />
              <span className="font-semibold">{session.user.name}</span>
            </p>
          )}
        </Card.Content>
        <Card.Footer className="flex flex-col gap-2">
          <Button variant="primary" fullWidth onPress={onContinue}>
            Masuk ke Dashboard
          </Button>
          <Button variant="ghost" fullWidth onPress={onSignOut}>
            Keluar
          </Button>
        </Card.Footer>
      </Card>
    </main>
  );
}
