import clsx from 'clsx';
import { LuCheck } from 'react-icons/lu';
import { WIZARD_STEPS, stepState, type StepKey } from './wizardModel';

export function WizardGuide({ current }: { current: StepKey }) {
  return (
    <nav
      aria-label="Progres penyiapan toko"
      className="flex w-[255px] shrink-0 flex-col gap-6 bg-[var(--clay-recess)] p-7 max-[850px]:w-[200px] max-[850px]:p-5 max-[640px]:w-full max-[640px]:gap-0 max-[640px]:p-4"
    >
      <h2 className="text-xl leading-snug font-extrabold tracking-tight max-[640px]:hidden">
        Awal yang rapi
        <br />
        untuk toko Anda.
      </h2>
      <ol className="flex flex-col gap-5 max-[640px]:flex-row max-[640px]:justify-between max-[640px]:gap-2">
        {WIZARD_STEPS.map((step, index) => {
          const state = stepState(step.key, current);
          return (
            <li
              key={step.key}
              aria-current={state === 'current' ? 'step' : undefined}
              data-state={state}
              className="flex items-start gap-3 max-[640px]:flex-1 max-[640px]:flex-col max-[640px]:items-center max-[640px]:gap-1.5 max-[640px]:text-center"
            >
              <span
                className={clsx(
                  'flex size-8 shrink-0 items-center justify-center rounded-full text-sm font-bold',
                  state === 'complete' && 'bg-[var(--success)] text-white',
                  state === 'current' && 'bg-[var(--clay-action)] text-white shadow-md',
                  state === 'upcoming' && 'bg-surface text-muted ring-1 ring-[var(--clay-edge)]',
                )}
              >
                {state === 'complete' ? (
                  <span role="img" aria-label="Selesai">
                    <LuCheck aria-hidden="true" />
                  </span>
                ) : (
                  index + 1
                )}
              </span>
              <span className="flex flex-col pt-0.5">
                <span className={clsx('text-sm font-bold', state === 'upcoming' && 'text-muted')}>{step.title}</span>
                <span className="text-xs text-muted max-[640px]:hidden">{step.description}</span>
              </span>
            </li>
          );
        })}
      </ol>
      <p className="mt-auto text-xs leading-relaxed text-muted max-[640px]:hidden">
        Setelah selesai, Anda akan masuk ke halaman Produk untuk menambahkan barang pertama.
      </p>
    </nav>
  );
}
