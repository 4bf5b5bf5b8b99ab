// "Jika ada kendala": the common problems, each a collapsible that opens on its own.
import { useId, useState } from 'react';
import { LuChevronRight, LuCircleHelp } from 'react-icons/lu';
import type { GuideFaq } from '../guideContent';

function FaqItem({ entry }: { entry: GuideFaq }) {
  const [open, setOpen] = useState(false);
  const panelId = useId();
  return (
    <li className="rounded-xl border border-separator">
      <button
        type="button"
        aria-expanded={open}
        aria-controls={panelId}
        onClick={() => setOpen((value) => !value)}
        className="flex w-full items-center gap-2 px-3 py-2 text-left text-sm font-medium"
      >
        <LuChevronRight aria-hidden="true" className="guide-chevron shrink-0" data-open={open} />
        {entry.question}
      </button>
      <div id={panelId} className="guide-answer" data-open={open} aria-hidden={!open} inert={!open}>
        <div className="overflow-hidden">
          <p className="px-3 pb-3 pl-9 text-sm leading-relaxed text-muted">{entry.answer}</p>
        </div>
      </div>
    </li>
  );
}

export function GuideFaqList({ entries }: { entries: readonly GuideFaq[] }) {
  return (
    <section aria-labelledby="jika-ada-kendala" className="flex flex-col gap-3">
      <h2 id="jika-ada-kendala" className="flex items-center gap-2 text-lg font-bold">
        <LuCircleHelp aria-hidden="true" /> Jika ada kendala
      </h2>
      <ul className="flex flex-col gap-2">
        {entries.map((entry) => (
          <FaqItem key={entry.question} entry={entry} />
        ))}
      </ul>
    </section>
  );
}
