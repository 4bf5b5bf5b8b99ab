// Tells a signed-in user that this computer could not keep the account (the protected storage refused it).
import { Alert, Button } from '@heroui/react';
import { dismissCredentialNotice, useCredentialNotice } from '@/lib/session/credentialNotice';

export const CREDENTIAL_NOTICE_TITLE = 'Akun belum tersimpan';

export function CredentialNotice() {
  const notice = useCredentialNotice();
  if (!notice) return null;
  return (
    <Alert status="warning" role="alert" className="my-3">
      <Alert.Indicator />
      <Alert.Content>
        <Alert.Title>{CREDENTIAL_NOTICE_TITLE}</Alert.Title>
        <Alert.Description>{notice}</Alert.Description>
      </Alert.Content>
      <Button size="sm" variant="tertiary" onPress={dismissCredentialNotice}>
        Tutup
      </Button>
    </Alert>
  );
}
