import { Button, Description, FieldError, Input, Label, TextArea, TextField } from '@heroui/react';
import { useRef, type FormEvent, type RefObject } from 'react';
import { LuImage, LuStore, LuTrash2 } from 'react-icons/lu';
import { DESCRIPTION_MAX, LOGO_ACCEPT, STORE_NAME_MAX } from './wizardModel';
import { NAME_MISSING } from './storeSetupFlow';

export const DETAILS_FORM_ID = 'store-details-form';

function Optional() {
  return <span className="ml-1.5 rounded-full bg-default px-2 py-0.5 text-[10px] font-semibold text-muted">Opsional</span>;
}

interface DetailsStepProps {
  name: string;
  description: string;
  nameInvalid: boolean;
  locked: boolean;
  logoPreview: string | null;
  hasLogo: boolean;
  logoError: string | null;
  nameRef: RefObject<HTMLInputElement | null>;
  onName: (value: string) => void;
  onDescription: (value: string) => void;
  onLogo: (file: File) => void;
  onRemoveLogo: () => void;
  onSubmit: () => void;
}

export function DetailsStep(props: DetailsStepProps) {
  const picker = useRef<HTMLInputElement>(null);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    props.onSubmit();
  };
  return (
    <form id={DETAILS_FORM_ID} noValidate onSubmit={submit} className="flex flex-col gap-5">
      <TextField
        isRequired
        validationBehavior="aria"
        isInvalid={props.nameInvalid}
        isDisabled={props.locked}
        value={props.name}
        onChange={props.onName}
        maxLength={STORE_NAME_MAX}
        className="flex flex-col gap-1.5"
      >
        <Label className="text-sm font-semibold">Nama toko</Label>
        <Input ref={props.nameRef} placeholder="Contoh: Warung Mawar" className="h-11" />
        {props.nameInvalid ? (
          <FieldError>{NAME_MISSING}</FieldError>
        ) : (
          <Description>Gunakan nama yang mudah dikenali oleh tim Anda.</Description>
        )}
      </TextField>
      <TextField
        isDisabled={props.locked}
        value={props.description}
        onChange={props.onDescription}
        maxLength={DESCRIPTION_MAX}
        className="flex flex-col gap-1.5"
      >
        <Label className="flex items-center text-sm font-semibold">
          Deskripsi
          <Optional />
        </Label>
        <TextArea rows={3} placeholder="Apa yang toko Anda jual?" className="resize-none" />
      </TextField>
      <div className="flex flex-col gap-2">
        <span className="flex items-center text-sm font-semibold" id="store-logo-label">
          Logo toko
          <Optional />
        </span>
        <div className="flex items-center gap-4">
          <span className="flex size-18 shrink-0 items-center justify-center overflow-hidden rounded-[18px] bg-[var(--clay-recess)] text-muted shadow-recess">
            {props.logoPreview ? (
              <img src={props.logoPreview} alt="Pratinjau logo toko" className="h-full w-full object-cover" />
            ) : (
              <LuStore aria-hidden="true" size={26} />
            )}
          </span>
          <div className="flex flex-col gap-2">
            <div className="flex flex-wrap gap-2">
              <Button variant="secondary" size="sm" isDisabled={props.locked} onPress={() => picker.current?.click()}>
                <LuImage aria-hidden="true" />
                {props.hasLogo ? 'Ganti logo' : 'Pilih logo'}
              </Button>
              {props.hasLogo && (
                <Button
                  variant="ghost"
                  size="sm"
                  isIconOnly
                  aria-label="Hapus logo pilihan"
                  isDisabled={props.locked}
                  onPress={props.onRemoveLogo}
                >
                  <LuTrash2 />
                </Button>
              )}
            </div>
            <p className="text-xs text-muted">PNG, JPG, atau WebP. Maks. 5 MB.</p>
          </div>
        </div>
        {props.logoError && (
          <p role="alert" className="text-sm text-danger">
            {props.logoError}
          </p>
        )}
        <input
          ref={picker}
          type="file"
          hidden
          accept={LOGO_ACCEPT}
          aria-labelledby="store-logo-label"
          onChange={(event) => {
            const file = event.currentTarget.files?.[0];
            event.currentTarget.value = '';
            if (file) props.onLogo(file);
          }}
        />
      </div>
    </form>
  );
}
