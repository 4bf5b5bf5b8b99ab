// One proposed action: its title and arguments, its expiry and the confirm and cancel buttons, or its outcome.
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
  now: number;
  onConfirm: (action: AiAction, approved: boolean) => void;
}

export function ActionBox({ action, busy, now, onConfirm }: Props) {
  const link = printLink(action, window.location.origin);
  return (
    <section className="ai-action" aria-label="Konfirmasi tindakan">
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
