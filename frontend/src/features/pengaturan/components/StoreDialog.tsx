// "Tambah Toko Baru" and "Edit Toko": the store's name, logo and description.
import { Button, Input, Label, Modal, TextArea, TextField } from '@heroui/react';
import type { FormEvent } from 'react';
import type { StoreDialogState } from '../useStoreDialogs';
import { StoreLogoField } from './StoreLogoField';

// The edit dialog lies above every other overlay.
const EDIT_DIALOG_LAYER = 200;

export function StoreDialog({ kind, state }: { kind: 'create' | 'edit'; state: StoreDialogState }) {
  const editing = kind === 'edit';
  const { form, setForm, busy } = state;
  const canSubmit = editing ? 'canSave' in state && state.canSave : true;
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (canSubmit) void state.submit();
  };
  return (
    <Modal.Backdrop
      isOpen={state.isOpen}
      isDismissable={!busy}
      isKeyboardDismissDisabled={busy}
      onOpenChange={(open) => (open ? undefined : state.close())}
      style={editing ? { zIndex: EDIT_DIALOG_LAYER } : undefined}
    >
      <Modal.Container scroll="inside">
        <Modal.Dialog>
          <Modal.CloseTrigger isDisabled={busy} />
          <Modal.Header>
            <Modal.Heading>{editing ? 'Edit Toko' : 'Tambah Toko Baru'}</Modal.Heading>
          </Modal.Header>
          <form onSubmit={submit} noValidate className="flex min-h-0 flex-1 flex-col">
            <Modal.Body className="flex flex-col gap-4">
              <TextField fullWidth value={form.name} onChange={(name) => setForm({ ...form, name })}>
                <Label>Nama Toko</Label>
                <Input />
              </TextField>
              <StoreLogoField preview={state.preview} onPick={state.logo.pick} align={editing ? 'start' : 'end'} isDisabled={busy} />
              <TextField fullWidth value={form.description} onChange={(description) => setForm({ ...form, description })}>
                <Label>Metadata</Label>
                <TextArea rows={3} />
              </TextField>
            </Modal.Body>
            <Modal.Footer>
              <Button variant="secondary" isDisabled={busy} onPress={state.close}>
                Batal
              </Button>
              <Button type="submit" isPending={busy} isDisabled={!canSubmit}>
                {editing ? 'Simpan' : 'Tambah'}
              </Button>
            </Modal.Footer>
          </form>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
