// State of the store setup wizard: the step, the typed details and member, and the two request
// sequences of storeSetupFlow, with the heading focused whenever the step changes.
import { useEffect, useMemo, useRef, useState } from 'react';
import { addMember, createOrganization, updateOrganization, uploadOrganizationLogo } from '@/lib/api/organizations';
import { useAuth } from '@/lib/auth/AuthProvider';
import { normalizeOrganization } from '@/lib/organization/normalizeOrganization';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { StoreSetupFlow } from './storeSetupFlow';
import { WIZARD_STEPS, logoError, teamPrimary, type StepKey, type WizardStep } from './wizardModel';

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

export function useStoreSetupWizard(onComplete: () => void) {
  const { user, refreshSession, signOut } = useAuth();
  const { setCurrentOrganization } = useOrganization();
  const flowRef = useRef<StoreSetupFlow | null>(null);
  if (!flowRef.current) {
    flowRef.current = new StoreSetupFlow({
      createOrganization,
      uploadOrganizationLogo,
      updateOrganization,
      addMember,
      openStore: (store) => setCurrentOrganization(normalizeOrganization(store)),
      refreshSession,
    });
  }
  const flow = flowRef.current;

  const [step, setStep] = useState<StepKey>('welcome');
  const [name, setNameValue] = useState('');
  const [description, setDescription] = useState('');
  const [logo, setLogo] = useState<File | null>(null);
  const [logoProblem, setLogoProblem] = useState<string | null>(null);
  const [nameInvalid, setNameInvalid] = useState(false);
  const [email, setEmailValue] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [storeName, setStoreName] = useState<string | null>(null);
  const [memberAdded, setMemberAdded] = useState(false);
  const headingRef = useRef<HTMLHeadingElement>(null);
  const nameRef = useRef<HTMLInputElement>(null);
  const firstRender = useRef(true);
  const preview = useLogoPreview(logo);
  const current: WizardStep = WIZARD_STEPS.find((entry) => entry.key === step)!;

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

  const setName = (value: string) => {
    setNameValue(value);
    setNameInvalid(false);
    setError(null);
  };

  const setEmail = (value: string) => {
    setEmailValue(value);
    setError(null);
  };

  return {
    user,
    signOut,
    step,
    setStep,
    current,
    name,
    setName,
    description,
    setDescription,
    hasLogo: logo !== null,
    removeLogo: () => setLogo(null),
    pickLogo,
    logoProblem,
    preview,
    nameInvalid,
    email,
    setEmail,
    busy,
    error,
    notice,
    storeName,
    storeCreated: storeName !== null,
    memberAdded,
    team: teamPrimary(busy, memberAdded, email),
    headingRef,
    nameRef,
    submitDetails,
    finish,
  };
}

export type StoreSetupWizardState = ReturnType<typeof useStoreSetupWizard>;
