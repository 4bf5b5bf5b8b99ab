// "Tambah Anggota": the new member's e-mail and role.
import { Alert, Button, Input, Label, Modal, TextField } from '@heroui/react';
import type { FormEvent } from 'react';
import type { MembersState } from '../useMembers';
import { RoleSelect } from './RoleSelect';

export function MemberDialog({ dialog }: { dialog: MembersState['dialog'] }) {
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void dialog.add();
  };
  return (
    <Modal.Backdrop isOpen={dialog.isOpen} isDismissable={!dialog.adding} onOpenChange={(open) => (open ? undefined : dialog.close())}>
      <Modal.Container>
        <Modal.Dialog>
          <Modal.CloseTrigger isDisabled={dialog.adding} />
          <Modal.Header>
            <Modal.Heading>Tambah Anggota</Modal.Heading>
          </Modal.Header>
          <form onSubmit={submit} noValidate className="flex min-h-0 flex-1 flex-col">
            <Modal.Body className="flex flex-col gap-4">
              <TextField fullWidth type="email" value={dialog.email} onChange={dialog.setEmail}>
                <Label>Email anggota</Label>
                <Input placeholder="nama@contoh.com" />
              </TextField>
              <p className="text-sm text-muted">Akun dengan email ini perlu masuk ke Lumaro terlebih dahulu.</p>
              {dialog.error && (
                <Alert status="danger" role="alert">
                  <Alert.Indicator />
                  <Alert.Content>
                    <Alert.Description>{dialog.error}</Alert.Description>
                  </Alert.Content>
                </Alert>
              )}
              <RoleSelect label="Peran" value={dialog.role} onChange={dialog.setRole} />
            </Modal.Body>
            <Modal.Footer>
              <Button variant="secondary" isDisabled={dialog.adding} onPress={dialog.close}>
                Batal
              </Button>
              <Button type="submit" isPending={dialog.adding}>
                Tambah
              </Button>
            </Modal.Footer>
          </form>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
