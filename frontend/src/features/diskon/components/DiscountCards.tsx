// The discounts as cards: one column on narrow screens, three from md up.
import { Chip, Spinner } from '@heroui/react';
import { LuCheck, LuCopy, LuPencil, LuTag, LuTrash2 } from 'react-icons/lu';
import { RowButton } from '@/components/list/RowButton';
import type { Discount } from '@/lib/api/records';
import { formatNumber } from '@/lib/format/money';
import { discountBadge } from '../discountTexts';
import type { DiscountEditor } from '../useDiscountEditor';

function DiscountCard({ discount, editor }: { discount: Discount; editor: DiscountEditor }) {
  const deleting = editor.deletingId === discount.id;
  const copied = editor.copiedId === discount.id;
  return (
    <article
      aria-label={`Diskon ${discount.name}`}
      className="flex flex-col gap-3 rounded-xl border border-separator bg-surface p-4"
      data-testid="discount-card"
    >
      <div className="flex items-start gap-3">
        <span className="rounded-lg bg-accent/10 p-2 text-accent">
          <LuTag aria-hidden="true" />
        </span>
        <div className="flex min-w-0 flex-1 flex-col">
          <h3 className="truncate font-semibold">{discount.name}</h3>
          <span className="text-2xl font-bold tabular-nums">{`${formatNumber(discount.percentage)}%`}</span>
        </div>
      </div>
      <div className="flex items-center gap-2 text-sm">
        <span className="text-muted">Kode:</span>
        <code className="truncate rounded bg-default px-2 py-0.5 font-mono">{discount.code}</code>
        <RowButton variant="ghost" label={`Salin kode ${discount.code}`} onPress={() => void editor.copyCode(discount)}>
          {copied ? <LuCheck aria-hidden="true" data-testid="copied-mark" /> : <LuCopy aria-hidden="true" />}
        </RowButton>
      </div>
      <div className="flex items-center justify-between gap-2">
        <Chip size="sm" variant="soft">
          {discountBadge(discount.type)}
        </Chip>
        <span className="flex items-center gap-1">
          <RowButton label={`Edit diskon ${discount.name}`} onPress={() => editor.openEdit(discount)}>
            <LuPencil aria-hidden="true" />
          </RowButton>
          <RowButton
            variant="danger-soft"
            label={`Hapus diskon ${discount.name}`}
            isDisabled={deleting}
            onPress={() => void editor.remove(discount.id)}
          >
            {deleting ? <Spinner size="sm" color="current" aria-label="Menghapus" /> : <LuTrash2 aria-hidden="true" />}
          </RowButton>
        </span>
      </div>
    </article>
  );
}

export function DiscountCards({ rows, editor }: { rows: readonly Discount[]; editor: DiscountEditor }) {
  return (
    <ul className="grid grid-cols-1 gap-3 md:grid-cols-3" aria-label="Daftar diskon">
      {rows.map((discount) => (
        <li key={discount.id}>
          <DiscountCard discount={discount} editor={editor} />
        </li>
      ))}
    </ul>
  );
}
