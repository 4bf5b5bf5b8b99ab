// A change the server refused for good: its text, the backup, and, once the backup is saved, a confirmed
// discard of the change so the rest of the queue can be sent.
import { AlertDialog, Button } from '@heroui/react';
import { useState } from 'react';
import { LuDownload } from 'react-icons/lu';
import { useOfflineContext } from './offlineContext';
import {
  BACKUP_BEFORE_DISCARD,
  DISCARD_BUTTON,
  DISCARD_EXPLANATION,
  DISCARD_HEADING,
  REFUSED_HEADING,
  leavingSalesLine,
  refusalStatusLine,
  refusedLine,
} from './offlineTexts';

export function RefusedChange() {
  const offline = useOfflineContext();
  const [confirming, setConfirming] = useState(false);
  if (!offline?.refused) return null;
  const { refused, backupSaved, backup, discard, busy } = offline;
  // A sale never leaves the queue without this line in sight.
  const salesLine = refused.sales > 0 ? <p className="font-semibold">{leavingSalesLine(refused.sales, refused.salesTotal)}</p> : null;
  return (
    <div role="group" aria-label={REFUSED_HEADING} className="flex flex-col gap-2 rounded-xl border border-danger/40 p-3 text-sm">
      <p className="font-semibold text-danger">{REFUSED_HEADING}</p>
      <p>{refusedLine(refused.entry)}</p>
      <p>{refusalStatusLine(refused.entry)}</p>
      {salesLine}
      {backupSaved ? (
        <Button variant="danger-soft" isDisabled={busy} onPress={() => setConfirming(true)}>
          {DISCARD_BUTTON}
        </Button>
      ) : (
        <>
          <p>{BACKUP_BEFORE_DISCARD}</p>
          <Button variant="secondary" onPress={() => void backup()}>
            <LuDownload aria-hidden="true" />
            Cadangan
          </Button>
        </>
      )}
      <AlertDialog.Backdrop isOpen={confirming} onOpenChange={setConfirming}>
        <AlertDialog.Container>
          <AlertDialog.Dialog>
            <AlertDialog.Header>
              <AlertDialog.Heading>{DISCARD_HEADING}</AlertDialog.Heading>
            </AlertDialog.Header>
            <AlertDialog.Body>
              <p>{refusedLine(refused.entry)}</p>
              {salesLine}
              <p>{DISCARD_EXPLANATION}</p>
            </AlertDialog.Body>
            <AlertDialog.Footer>
              <Button variant="secondary" onPress={() => setConfirming(false)}>
                Batal
              </Button>
              <Button
                variant="danger"
                onPress={() => {
                  setConfirming(false);
                  void discard();
                }}
              >
                Buang
              </Button>
            </AlertDialog.Footer>
          </AlertDialog.Dialog>
        </AlertDialog.Container>
      </AlertDialog.Backdrop>
    </div>
  );
}
