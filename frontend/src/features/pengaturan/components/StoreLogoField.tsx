// "Logo Toko": the square preview and the two ways to choose an image (a file, or the rear camera).
import { Button, Label } from '@heroui/react';
import { useId, useRef, type ChangeEvent } from 'react';
import { LuCamera, LuUpload } from 'react-icons/lu';

export interface StoreLogoFieldProps {
  preview: string | null;
  onPick: (files: FileList | null) => void;
  align: 'start' | 'end';
  isDisabled: boolean;
}

export function StoreLogoField({ preview, onPick, align, isDisabled }: StoreLogoFieldProps) {
  const labelId = useId();
  const fileInput = useRef<HTMLInputElement>(null);
  const cameraInput = useRef<HTMLInputElement>(null);
  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const files = event.target.files;
    onPick(files);
    // Emptied, so that choosing the same file again is a change too.
    event.target.value = '';
  };
  return (
    <div className="flex flex-col gap-2">
      <Label id={labelId}>Logo Toko</Label>
      <div
        role="img"
        aria-labelledby={labelId}
        className="flex aspect-square w-full max-w-[18rem] items-center justify-center overflow-hidden rounded-xl border border-separator bg-default text-sm text-muted sm:max-w-[22rem]"
      >
        {preview ? <img src={preview} alt="Pratinjau logo toko" className="size-full object-cover" /> : 'Belum ada logo'}
      </div>
      <div className={`flex gap-2 ${align === 'end' ? 'justify-end' : 'justify-start'}`}>
        <Button size="sm" variant="secondary" isDisabled={isDisabled} onPress={() => fileInput.current?.click()}>
          <LuUpload aria-hidden="true" /> Unggah foto
        </Button>
        <Button size="sm" variant="secondary" isDisabled={isDisabled} onPress={() => cameraInput.current?.click()}>
          <LuCamera aria-hidden="true" /> Ambil foto
        </Button>
      </div>
      <input ref={fileInput} type="file" accept="image/*" hidden onChange={onChange} data-testid="store-logo-file" />
      <input
        ref={cameraInput}
        type="file"
        accept="image/*"
        capture="environment"
        hidden
        onChange={onChange}
        data-testid="store-logo-camera"
      />
    </div>
  );
}
