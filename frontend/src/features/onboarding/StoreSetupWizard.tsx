// First-store setup: shown by the shell in place of every page until the user has a store.
import { Alert } from '@heroui/react';
import { ProductIcon } from '@/components/ProductIcon';
import { DetailsStep } from './DetailsStep';
import { SetupProfileMenu } from './SetupProfileMenu';
import { TeamStep } from './TeamStep';
import { useStoreSetupWizard } from './useStoreSetupWizard';
import { WelcomeStep } from './WelcomeStep';
import { WizardFooter } from './WizardFooter';
import { WizardGuide } from './WizardGuide';
import { stepCounter } from './wizardModel';

export function StoreSetupWizard({ onComplete }: { onComplete: () => void }) {
  const wizard = useStoreSetupWizard(onComplete);
  const { step, current, error, notice } = wizard;
  return (
    <div className="h-dvh overflow-y-auto" style={{ background: 'var(--wizard-gradient)' }}>
      <div className="mx-auto flex min-h-full w-full max-w-[1080px] flex-col gap-5 px-4 py-5 sm:px-6">
        <header className="flex items-center gap-3">
          <ProductIcon width={27} height={32} />
          <span className="text-lg font-extrabold tracking-tight">lumaro</span>
          <span className="h-5 w-px bg-[var(--clay-edge)] max-[640px]:hidden" aria-hidden="true" />
          <span className="text-xs font-semibold tracking-wide text-muted uppercase max-[640px]:hidden">Penyiapan toko</span>
          <span className="ml-auto">
            <SetupProfileMenu user={wizard.user} busy={wizard.busy} onSignOut={() => void wizard.signOut()} />
          </span>
        </header>

        <main className="flex overflow-hidden rounded-[18px] bg-surface shadow-raised max-[640px]:flex-col">
          <WizardGuide current={step} />
          <section className="flex min-h-[650px] min-w-0 flex-1 flex-col p-8 max-[850px]:p-6 max-[640px]:min-h-0 max-[640px]:p-5">
            <p className="text-xs font-bold tracking-wide text-[var(--accent)] uppercase">{stepCounter(step)}</p>
            <h1 ref={wizard.headingRef} tabIndex={-1} className="mt-2 text-2xl font-extrabold tracking-tight outline-none sm:text-3xl">
              {current.heading}
            </h1>
            <p className="mt-2 max-w-xl text-sm leading-relaxed text-muted">{current.lead}</p>

            <div className="mt-6 flex flex-1 flex-col gap-4">
              {error && (
                <Alert status="danger" role="alert">
                  <Alert.Indicator />
                  <Alert.Content>
                    <Alert.Description>{error}</Alert.Description>
                  </Alert.Content>
                </Alert>
              )}
              {notice && (
                <p role="status" className="rounded-[14px] bg-[color-mix(in_oklab,var(--warning)_16%,transparent)] p-3 text-sm">
                  {notice}
                </p>
              )}
              {step === 'welcome' && <WelcomeStep />}
              {step === 'details' && (
                <DetailsStep
                  name={wizard.name}
                  description={wizard.description}
                  nameInvalid={wizard.nameInvalid}
                  locked={wizard.storeCreated}
                  logoPreview={wizard.preview}
                  hasLogo={wizard.hasLogo}
                  logoError={wizard.logoProblem}
                  nameRef={wizard.nameRef}
                  onName={wizard.setName}
                  onDescription={wizard.setDescription}
                  onLogo={wizard.pickLogo}
                  onRemoveLogo={wizard.removeLogo}
                  onSubmit={() => void wizard.submitDetails()}
                />
              )}
              {step === 'team' && (
                <TeamStep storeName={wizard.storeName ?? ''} memberAdded={wizard.memberAdded} email={wizard.email} onEmail={wizard.setEmail} />
              )}
            </div>

            <WizardFooter wizard={wizard} />
          </section>
        </main>
        <p className="pb-2 text-center text-xs text-muted">Ruang kerja Anda baru akan dibuka setelah toko selesai disiapkan.</p>
      </div>
    </div>
  );
}
