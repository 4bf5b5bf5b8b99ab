// "Foto Produk": the square preview and the two ways to choose a photo (a file, or the rear camera).
import { Button, Label } from '@heroui/react';
import { useRef, type ChangeEvent } from 'react';
import { LuCamera, LuImagePlus } from 'react-icons/lu';

export interface ProductPhotoFieldProps {
  previewUrl: string | null;
  onPick: (files: FileList | null) => void;
  isDisabled: boolean;
}

export function ProductPhotoField({ previewUrl, onPick, isDisabled }: ProductPhotoFieldProps) {
  const fileInput = useRef<HTMLInputElement>(null);
  const cameraInput = useRef<HTMLInputElement>(null);
  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    onPick(event.target.files);
    // Emptied, so that choosing the same file again is a change too.
    event.target.value = '';
  };
  return (
    <div className="flex flex-col gap-2">
      <Label id="foto-produk-label">Foto Produk</Label>
      <div className="flex items-center gap-4">
        <div
          aria-labelledby="foto-produk-label"
          role="img"
          className="flex size-28 shrink-0 items-center justify-center overflow-hidden rounded-xl border border-separator bg-default text-xs text-muted"
        >
          {previewUrl ? <img src={previewUrl} alt="Pratinjau foto produk" className="size-full object-cover" /> : 'Tanpa foto'}
        </div>
        <div className="flex flex-col gap-2">
          <Button size="sm" variant="secondary" isDisabled={isDisabled} onPress={() => fileInput.current?.click()}>
            <LuImagePlus aria-hidden="true" /> Pilih foto
          </Button>
          <Button size="sm" variant="secondary" isDisabled={isDisabled} onPress={() => cameraInput.current?.click()}>
            <LuCamera aria-hidden="true" /> Ambil foto
          </Button>
        </div>
      </div>
      <input ref={fileInput} type="file" accept="image/*" hidden onChange={onChange} data-testid="product-photo-file" />
      <input
        ref={cameraInput}
        type="file"
        accept="image/*"
        capture="environment"
        hidden
        onChange={onChange}
        data-testid="product-photo-camera"
      />
    </div>
  );
}
