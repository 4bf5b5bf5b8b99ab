// The selected topic: its title with the link to its page, the introduction, the steps and the note.
import { Link } from 'react-router';
import type { GuideTopic } from '../guideContent';

export function GuideArticle({ topic }: { topic: GuideTopic }) {
  const headingId = `petunjuk-${topic.id}`;
  return (
    <article key={topic.id} aria-live="polite" aria-labelledby={headingId} className="guide-article flex flex-col gap-4">
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <h2 id={headingId} className="text-xl font-bold">
          {topic.title}
        </h2>
        <Link to={topic.route} className="text-sm font-medium text-[var(--accent)] hover:underline">
          Buka halaman →
        </Link>
      </div>
      <p className="text-sm leading-relaxed">{topic.intro}</p>
      <ol className="flex flex-col gap-3">
        {topic.steps.map((step, index) => (
          <li key={step} className="flex items-start gap-3 text-sm leading-relaxed">
            <span
              aria-hidden="true"
              className="flex size-6 shrink-0 items-center justify-center rounded-full bg-[var(--accent)] text-xs font-bold text-[var(--accent-foreground)]"
            >
              {index + 1}
            </span>
            <span>{step}</span>
          </li>
        ))}
      </ol>
      {topic.tip && (
        <p className="rounded-xl bg-[color-mix(in_oklab,var(--warning)_14%,transparent)] p-3 text-sm leading-relaxed">
          <strong>Catatan: </strong>
          {topic.tip}
        </p>
      )}
    </article>
  );
}
