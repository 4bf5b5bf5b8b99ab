// First-store setup: shown by the shell in place of every page until the user has a store.
import { Alert, Button } from '@heroui/react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { LuArrowLeft, LuArrowRight } from 'react-icons/lu';
import { ProductIcon } from '@/components/ProductIcon';
import { addMember, createOrganization, uploadOrganizationLogo } from '@/lib/api/organizations';
import { useAuth } from '@/lib/auth/AuthProvider';
import { normalizeOrganization } from '@/lib/organization/normalizeOrganization';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { DETAILS_FORM_ID, DetailsStep } from './DetailsStep';
import { SetupProfileMenu } from './SetupProfileMenu';
import { StoreSetupFlow } from './storeSetupFlow';
import { TeamStep } from './TeamStep';
import { WelcomeStep } from './WelcomeStep';
import { WizardGuide } from './WizardGuide';
import { WIZARD_STEPS, detailsSubmitLabel, logoError, stepCounter, teamPrimary, type StepKey } from './wizardModel';

function useLogoPreview(file: File | null): string | null {
  const url = useMemo(() => (file ? URL.createObjectURL(file) : null), [file]);
  useEffect(
    () => () => {
      if (url) URL.revokeObjectURL(url);
    },
    [url],
  );
  return url;
}

export function StoreSetupWizard({ onComplete }: { onComplete: () => void }) {
  const { user, refreshSession, signOut } = useAuth();
  const { setCurrentOrganization } = useOrganization();
  const flowRef = useRef<StoreSetupFlow | null>(null);
  if (!flowRef.current) {
    flowRef.current = new StoreSetupFlow({
      createOrganization,
      uploadOrganizationLogo,
      addMember,
      openStore: (store) => setCurrentOrganization(normalizeOrganization(store)),
      refreshSession,
    });
  }
  const flow = flowRef.current;

  const [step, setStep] = useState<StepKey>('welcome');
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [logo, setLogo] = useState<File | null>(null);
  const [logoProblem, setLogoProblem] = useState<string | null>(null);
  const [nameInvalid, setNameInvalid] = useState(false);
  const [email, setEmail] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [storeName, setStoreName] = useState<string | null>(null);
  const [memberAdded, setMemberAdded] = useState(false);
  const headingRef = useRef<HTMLHeadingElement>(null);
  const nameRef = useRef<HTMLInputElement>(null);
  const firstRender = useRef(true);
  const preview = useLogoPreview(logo);
  const current = WIZARD_STEPS.find((entry) => entry.key === step)!;

  useEffect(() => {
    if (firstRender.current) {
      firstRender.current = false;
      return;
    }
    headingRef.current?.focus();
  }, [step]);

  const submitDetails = async () => {
    if (flow.isBusy) return;
    setBusy(true);
    setError(null);
    const outcome = await flow.submitDetails({ name, description, logo, userId: user?.id });
    setBusy(false);
    if (outcome.kind === 'invalid-name') {
      setNameInvalid(true);
      nameRef.current?.focus();
    } else if (outcome.kind === 'error') {
      setError(outcome.error);
    } else if (outcome.kind === 'done') {
      setStoreName(outcome.store.name);
      setNotice(outcome.notice);
      setStep('team');
    }
  };

  const finish = async (add: boolean) => {
    if (flow.isBusy || !flow.store) return;
    setError(null);
    setBusy(true);
    const outcome = await flow.finish(add, email);
    setBusy(false);
    setMemberAdded(flow.hasMember);
    if (outcome.kind === 'error') setError(outcome.error);
    else if (outcome.kind === 'done') onComplete();
  };

  const pickLogo = (file: File) => {
    const problem = logoError(file);
    setLogoProblem(problem);
    if (!problem) setLogo(file);
  };

  const storeCreated = storeName !== null;
  const team = teamPrimary(busy, memberAdded, email);

  return (
    <div className="h-dvh overflow-y-auto" style={{ background: 'var(--wizard-gradient)' }}>
      <div className="mx-auto flex min-h-full w-full max-w-[1080px] flex-col gap-5 px-4 py-5 sm:px-6">
        <header className="flex items-center gap-3">
          <ProductIcon width={27} height={32} />
          <span className="text-lg font-extrabold tracking-tight">lumaro</span>
          <span className="h-5 w-px bg-[var(--clay-edge)] max-[640px]:hidden" aria-hidden="true" />
          <span className="text-xs font-semibold tracking-wide text-muted uppercase max-[640px]:hidden">Penyiapan toko</span>
          <span className="ml-auto">
            <SetupProfileMenu user={user} busy={busy} onSignOut={() => void signOut()} />
          </span>
        </header>

        <main className="flex overflow-hidden rounded-[18px] bg-surface shadow-raised max-[640px]:flex-col">
          <WizardGuide current={step} />
          <section className="flex min-h-[650px] min-w-0 flex-1 flex-col p-8 max-[850px]:p-6 max-[640px]:min-h-0 max-[640px]:p-5">
            <p className="text-xs font-bold tracking-wide text-[var(--accent)] uppercase">{stepCounter(step)}</p>
            <h1 ref={headingRef} tabIndex={-1} className="mt-2 text-2xl font-extrabold tracking-tight outline-none sm:text-3xl">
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
                  name={name}
                  description={description}
                  nameInvalid={nameInvalid}
                  locked={storeCreated}
                  logoPreview={preview}
                  hasLogo={logo !== null}
                  logoError={logoProblem}
                  nameRef={nameRef}
                  onName={(value) => {
                    setName(value);
                    setNameInvalid(false);
                    setError(null);
                  }}
                  onDescription={setDescription}
                  onLogo={pickLogo}
                  onRemoveLogo={() => setLogo(null)}
                  onSubmit={() => void submitDetails()}
                />
              )}
              {step === 'team' && (
                <TeamStep
                  storeName={storeName ?? ''}
                  memberAdded={memberAdded}
                  email={email}
                  onEmail={(value) => {
                    setEmail(value);
                    setError(null);
                  }}
                />
              )}
            </div>

            <footer className="mt-8 flex flex-wrap items-center gap-3 border-t border-[var(--clay-edge)] pt-5">
              <p className="mr-auto text-xs text-muted max-[640px]:w-full">{current.footerHint}</p>
              {step === 'welcome' && (
                <Button variant="primary" className="max-[640px]:flex-1" onPress={() => setStep('details')}>
                  Siapkan toko saya
                  <LuArrowRight aria-hidden="true" />
                </Button>
              )}
              {step === 'details' && (
                <>
                  {!storeCreated && (
                    <Button variant="ghost" isDisabled={busy} onPress={() => setStep('welcome')}>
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
                    <Button variant="ghost" isDisabled={busy} onPress={() => void finish(false)}>
                      Lewati dulu
                    </Button>
                  )}
                  <Button variant="primary" isPending={busy} className="max-[640px]:flex-1" onPress={() => void finish(team.addsMember)}>
                    {team.label}
                    <LuArrowRight aria-hidden="true" />
                  </Button>
                </>
              )}
            </footer>
          </section>
        </main>
        <p className="pb-2 text-center text-xs text-muted">Ruang kerja Anda baru akan dibuka setelah toko selesai disiapkan.</p>
      </div>
    </div>
  );
}
