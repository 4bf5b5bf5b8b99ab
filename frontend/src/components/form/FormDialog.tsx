// The frame of a create/edit form in a dialog: heading, the fields, "Batal" and "Simpan". While the
// form saves, the dialog cannot be dismissed and the save button shows "Menyimpan...".
import { Button, Modal, Spinner } from '@heroui/react';
import type { FormEvent, ReactNode } from 'react';

export interface FormDialogProps {
  isOpen: boolean;
  heading: string;
  saving: boolean;
  // Asked when the user closes the dialog (backdrop, Escape, the close button or "Batal").
  onRequestClose: () => void;
  onSave: () => void;
  size?: 'lg';
  children: ReactNode;
}

export function FormDialog({ isOpen, heading, saving, onRequestClose, onSave, size, children }: FormDialogProps) {
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    onSave();
  };
  return (
    <Modal.Backdrop
      isOpen={isOpen}
      isDismissable={!saving}
      isKeyboardDismissDisabled={saving}
      onOpenChange={(open) => (open ? undefined : onRequestClose())}
    >
      <Modal.Container scroll="inside" size={size}>
        <Modal.Dialog>
          <Modal.CloseTrigger isDisabled={saving} />
          <Modal.Header>
            <Modal.Heading>{heading}</Modal.Heading>
          </Modal.Header>
          <form onSubmit={submit} noValidate className="flex min-h-0 flex-1 flex-col">
            <Modal.Body className="flex flex-col gap-4">{children}</Modal.Body>
            <Modal.Footer>
              <Button variant="secondary" isDisabled={saving} onPress={onRequestClose}>
                Batal
              </Button>
              <Button type="submit" isPending={saving}>
                {saving ? (
                  <>
                    <Spinner size="sm" color="current" aria-hidden="true" /> Menyimpan...
                  </>
                ) : (
                  'Simpan'
                )}
              </Button>
            </Modal.Footer>
          </form>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
