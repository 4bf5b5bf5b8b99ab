import { Alert, Button, Description, FieldError, Input, Separator, TextField } from '@heroui/react';
import { useState, type FormEvent } from 'react';
import { FcGoogle } from 'react-icons/fc';
import { LuUserRound } from 'react-icons/lu';
import type { SavedAccount } from '@/lib/session/types';
import { CANCEL_GOOGLE, PASSWORD_MIN_LENGTH, PASSWORD_TOO_SHORT } from './loginTexts';

interface LoginFormProps {
  signUp: boolean;
  email: string;
  password: string;
  error: string | null;
  info: string | null;
  submitting: boolean;
  googlePending: boolean;
  savedAccounts: SavedAccount[];
  onEmail: (value: string) => void;
  onPassword: (value: string) => void;
  onSubmit: () => void;
  onGoogle: () => void;
  // Ends the wait for the browser's return (shell edition); none where the page itself leaves.
  onCancelGoogle: (() => void) | null;
  onSavedAccount: (account: SavedAccount) => void;
  onSwitchMode: () => void;
}

export function LoginForm(props: LoginFormProps) {
  const [tried, setTried] = useState(false);
  const busy = props.submitting || props.googlePending;
  const emailMissing = props.email.trim() === '';
  const passwordShort = props.signUp && props.password.length < PASSWORD_MIN_LENGTH;
  const passwordMissing = props.password === '';
  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTried(true);
    if (emailMissing || passwordMissing || passwordShort) return;
    props.onSubmit();
  };
  return (
    <div className="login-clay-panel login-form-enter flex w-full max-w-md flex-col gap-5">
      <div className="flex flex-col gap-1">
        {/* The page's own heading; the introduction beside it (or before it, on a narrow screen) has the brand's. */}
        <h1 className="text-2xl font-extrabold tracking-tight">{props.signUp ? 'Buat akun' : 'Selamat datang kembali'}</h1>
        <p className="text-sm text-muted">{props.signUp ? 'Mari daftar untuk memulai' : 'Masuk ke lumaro untuk melanjutkan'}</p>
      </div>
      {props.error && (
        <Alert status="danger" role="alert">
          <Alert.Indicator />
          <Alert.Content>
            <Alert.Title>Kesalahan</Alert.Title>
            <Alert.Description>{props.error}</Alert.Description>
          </Alert.Content>
        </Alert>
      )}
      {props.info && (
        <p role="status" className="text-sm text-muted">
          {props.info}
        </p>
      )}
      <form noValidate onSubmit={submit} className="flex flex-col gap-4">
        <TextField
          isRequired
          validationBehavior="aria"
          type="email"
          autoComplete="email"
          value={props.email}
          onChange={props.onEmail}
          isInvalid={tried && emailMissing}
          aria-label="Email"
        >
          <Input placeholder="Alamat email" className="h-12" />
        </TextField>
        <TextField
          isRequired
          validationBehavior="aria"
          type="password"
          autoComplete={props.signUp ? 'new-password' : 'current-password'}
          value={props.password}
          onChange={props.onPassword}
          isInvalid={tried && (passwordMissing || passwordShort)}
          aria-label="Kata Sandi"
        >
          <Input placeholder="Kata sandi" className="h-12" />
          {props.signUp &&
            (tried && passwordShort ? <FieldError>{PASSWORD_TOO_SHORT}</FieldError> : <Description>{PASSWORD_TOO_SHORT}</Description>)}
        </TextField>
        <Button type="submit" variant="primary" size="lg" fullWidth isPending={props.submitting} isDisabled={busy}>
          {props.signUp ? 'Daftar' : 'Masuk'}
        </Button>
      </form>
      <div className="flex items-center gap-3 text-xs text-muted">
        <Separator className="flex-1" />
        atau
        <Separator className="flex-1" />
      </div>
      <Button variant="secondary" size="lg" fullWidth isPending={props.googlePending} isDisabled={busy} onPress={props.onGoogle}>
        <FcGoogle aria-hidden="true" size={20} />
        Lanjutkan dengan Google
      </Button>
      {props.googlePending && props.onCancelGoogle && (
        <Button variant="tertiary" fullWidth onPress={props.onCancelGoogle}>
          {CANCEL_GOOGLE}
        </Button>
      )}
      {props.savedAccounts.length > 0 && (
        <section className="flex flex-col gap-2">
          <h2 className="text-xs font-bold tracking-wide text-muted uppercase">Akun tersimpan</h2>
          {props.savedAccounts.map((account) => (
            <Button
              key={account.id}
              variant="tertiary"
              fullWidth
              className="justify-start"
              isDisabled={busy}
              onPress={() => props.onSavedAccount(account)}
            >
              <LuUserRound aria-hidden="true" />
              <span className="truncate">{account.email}</span>
            </Button>
          ))}
        </section>
      )}
      <p className="text-center text-sm text-muted">
        {props.signUp ? 'Sudah punya akun?' : 'Belum punya akun?'}{' '}
        <button type="button" className="font-bold text-[var(--accent)] hover:underline" onClick={props.onSwitchMode}>
          {props.signUp ? 'Masuk' : 'Daftar'}
        </button>
      </p>
    </div>
  );
}
