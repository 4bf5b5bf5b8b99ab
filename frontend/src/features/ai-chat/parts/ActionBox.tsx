// One proposed action: its title and arguments, its expiry and the confirm and cancel buttons, or its outcome.
import { useEffect, useRef } from 'react';
import { formatDateTime } from '@/lib/format/dateTime';
import { argumentRows, isExpired, printLink, toolTitle, type AiAction } from '../staffChatModel';

const OUTCOME: Record<string, string> = {
  completed: 'Tindakan diproses. Untuk cetak, periksa antrean dan printer.',
  cancelled: 'Tindakan dibatalkan.',
};
const UNCERTAIN = 'Hasil tindakan belum pasti. Periksa data atau printer sebelum mengulang.';

interface Props {
  action: AiAction;
  busy: boolean;
  // A box proposed by an answer just streamed is brought fully into view: it sits at the foot of the log.
  reveal: boolean;
  now: number;
  onConfirm: (action: AiAction, approved: boolean) => void;
}

export function ActionBox({ action, busy, reveal, now, onConfirm }: Props) {
  const link = printLink(action, window.location.origin);
  const box = useRef<HTMLElement>(null);
  // Only at its arrival: a box that changes later (confirmed, expired) stays where the user left it.
  const revealOnArrival = useRef(reveal);
  useEffect(() => {
    if (revealOnArrival.current) box.current?.scrollIntoView?.({ block: 'nearest' });
  }, []);
  return (
    <section ref={box} className="ai-action" aria-label="Konfirmasi tindakan">
      <h3>Konfirmasi tindakan</h3>
      <strong>{toolTitle(action.tool)}</strong>
      <dl>
        {argumentRows(action.arguments).map((row) => (
          <div key={row.label}>
            <dt>{row.label}</dt>
            <dd>{row.value}</dd>
          </div>
        ))}
      </dl>
      {action.status === 'pending' ? (
        <>
          <p>{`Berlaku sampai ${formatDateTime(action.expires_at)}. Belum ada perubahan atau cetak.`}</p>
          <button type="button" disabled={busy || isExpired(action, now)} onClick={() => onConfirm(action, true)}>
            Konfirmasi
          </button>
          <button type="button" className="ai-secondary" disabled={busy} onClick={() => onConfirm(action, false)}>
            Batalkan
          </button>
        </>
      ) : (
        <p>
          {Object.hasOwn(OUTCOME, action.status) ? OUTCOME[action.status] : UNCERTAIN}
          {link && (
            <>
              {' '}
              <a href={link}>Buka laporan untuk dicetak ↗</a>
            </>
          )}
        </p>
      )}
    </section>
  );
}
