// "Hasil sinkronisasi": what the last sync did, and a change the server refused, when there is one.
import { Button, Modal } from '@heroui/react';
import { RESULT_HEADING } from './offlineTexts';
import { RefusedChange } from './RefusedChange';

export function SyncResultDialog({ result, onClose }: { result: string | null; onClose: () => void }) {
  return (
    <Modal.Backdrop isOpen={result !== null} onOpenChange={(next) => (next ? undefined : onClose())}>
      <Modal.Container>
        <Modal.Dialog>
          <Modal.Header>
            <Modal.Heading>{RESULT_HEADING}</Modal.Heading>
          </Modal.Header>
          <Modal.Body className="flex flex-col gap-3 text-sm">
            <p role="status">{result}</p>
            <RefusedChange />
          </Modal.Body>
          <Modal.Footer>
            <Button onPress={onClose}>Tutup</Button>
          </Modal.Footer>
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
}
