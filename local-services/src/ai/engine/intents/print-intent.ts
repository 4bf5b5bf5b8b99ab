// A report print: the channel offers it for consent, and only then is the job queued.
import { addDays, localDate, monthOf, periodOf, SHOP_TIME_ZONE, weekOf } from '../../tools/index.js';
import type { Intent } from '../intent.js';
import { hasWord } from '../normalize.js';
import { readPaper } from '../slots.js';

const PAPER_TEXT = { '58mm': 'thermal 58 mm', '80mm': 'thermal 80 mm', a4: 'A4' } as const;

export const printReport: Intent = {
  name: 'print_report',
  exclusive: true,
  match: (q) => hasWord(q.text, 'cetak', 'print', 'cetakkan') && hasWord(q.text, 'laporan', 'rekap', 'report'),
  answer(q) {
    const monthly = /\bbulan(an)?\b/.test(q.text);
    const today = localDate(q.ctx.now);
    const past = /\b(lalu|kemarin|sebelumnya)\b/.test(q.text);
    const reference = !past ? today : monthly ? periodOf('last_month', q.ctx.now).start_date : addDays(today, -7);
    const period = monthly ? monthOf(reference) : weekOf(reference);
    const paper = readPaper(q.text);
    const kind = monthly ? 'bulanan' : 'mingguan';
    if (!paper) {
      return {
        text: `Laporan ${kind} ${period.label} mau dicetak di kertas apa? Pilih 58 mm, 80 mm, atau A4, misalnya "cetak laporan ${kind} 58mm".`,
      };
    }
    return {
      text: `Saya siapkan perintah cetak laporan ${kind} ${period.label} di kertas ${PAPER_TEXT[paper]}. Konfirmasi untuk mengirimnya ke antrean cetak.`,
      actions: [
        {
          tool: 'print_report',
          arguments: { period: monthly ? 'monthly' : 'weekly', reference_date: reference, time_zone: SHOP_TIME_ZONE, paper },
        },
      ],
    };
  },
};
