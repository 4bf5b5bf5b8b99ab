// "Koneksi tersedia — sinkronkan data?": the changes waiting for the server and the confirmation.
import { Button, Modal } from '@heroui/react';
import { DATA_KEPT_LINE, FORCED_OFFLINE_LINE, QUEUE_ORDER_LINE, SYNC_DIALOG_HEADING, pendingLine } from './offlineTexts';

export interface SyncDialogProps {
  open: boolean;
  storeName: string;
  pending: number;
  forceOffline: boolean;
  error: string | null;
  onLater: () => void;
  onConfirm: () => void;
}

export function SyncDialog({ open, storeName, pending, forceOffline, error, onLater, onConfirm }: SyncDialogProps) {
  return (
    <Modal.Backdrop isOpen={open} onOpenChange={(next) => (next ? undefined : onLater())}>
      <Modal.Container>
        <Modal.Dialog>
          <Modal.Header>
            <Modal.Heading>{SYNC_DIALOG_HEADING}</Modal.Heading>
          </Modal.Header>
          <Modal.Body className="flex flex-col gap-2 text-sm">
            <p>{pendingLine(storeName, pending)}</p>
            <p>
              {forceOffline ? FORCED_OFFLINE_LINE : QUEUE_ORDER_LINE} {DATA_KEPT_LINE}
            </p>
            {error ? (
              <p role="alert" className="text-danger">
                {error}
              </p>
            ) : null}
          </Modal.Body>
          <Modal.Footer>
            <Button variant="secondary" onPress={onLater}>
              Nanti
            </Button>
            <Button onPress={onConfirm}>Konfirmasi &amp; sync</Button>
          </Modal.Footer>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
