// The wizard's footer: the step's hint and the buttons that move between the steps.
import { Button } from '@heroui/react';
import { LuArrowLeft, LuArrowRight } from 'react-icons/lu';
import { DETAILS_FORM_ID } from './DetailsStep';
import type { StoreSetupWizardState } from './useStoreSetupWizard';
import { detailsSubmitLabel } from './wizardModel';

export function WizardFooter({ wizard }: { wizard: StoreSetupWizardState }) {
  const { step, busy, storeCreated, memberAdded, email, team } = wizard;
  return (
    <footer className="mt-8 flex flex-wrap items-center gap-3 border-t border-[var(--clay-edge)] pt-5">
      <p className="mr-auto text-xs text-muted max-[640px]:w-full">{wizard.current.footerHint}</p>
      {step === 'welcome' && (
        <Button variant="primary" className="max-[640px]:flex-1" onPress={() => wizard.setStep('details')}>
          Siapkan toko saya
          <LuArrowRight aria-hidden="true" />
        </Button>
      )}
      {step === 'details' && (
        <>
          {!storeCreated && (
            <Button variant="ghost" isDisabled={busy} onPress={() => wizard.setStep('welcome')}>
              <LuArrowLeft aria-hidden="true" />
              Kembali
            </Button>
          )}
          <Button type="submit" form={DETAILS_FORM_ID} variant="primary" isPending={busy} className="max-[640px]:flex-1">
            {detailsSubmitLabel(busy, storeCreated)}
          </Button>
        </>
      )}
      {step === 'team' && (
        <>
          {!memberAdded && email.trim() !== '' && (
            <Button variant="ghost" isDisabled={busy} onPress={() => void wizard.finish(false)}>
              Lewati dulu
            </Button>
          )}
          <Button variant="primary" isPending={busy} className="max-[640px]:flex-1" onPress={() => void wizard.finish(team.addsMember)}>
            {team.label}
            <LuArrowRight aria-hidden="true" />
          </Button>
        </>
      )}
    </footer>
  );
}
