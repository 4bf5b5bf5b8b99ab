// A chosen logo file and its preview address. The address is released when another file replaces it,
// when the choice is forgotten and when the page goes away.
import { useCallback, useEffect, useRef, useState } from 'react';
import { NOT_AN_IMAGE_TEXT } from './settingsTexts';

export interface LogoChoice {
  file: File | null;
  preview: string | null;
  pick: (files: FileList | null) => void;
  forget: () => void;
}

export function useLogoChoice(): LogoChoice {
  const [choice, setChoice] = useState<{ file: File | null; preview: string | null }>({ file: null, preview: null });
  const preview = useRef<string | null>(null);

  const replace = useCallback((file: File | null) => {
    if (preview.current) URL.revokeObjectURL(preview.current);
    preview.current = file ? URL.createObjectURL(file) : null;
    setChoice({ file, preview: preview.current });
  }, []);

  const pick = useCallback(
    (files: FileList | null) => {
      const file = files?.[0];
      if (!file) return;
      if (!file.type.startsWith('image/')) {
        window.alert(NOT_AN_IMAGE_TEXT);
        return;
      }
      replace(file);
    },
    [replace],
  );

  const forget = useCallback(() => replace(null), [replace]);

  useEffect(
    () => () => {
      if (preview.current) URL.revokeObjectURL(preview.current);
    },
    [],
  );

  return { file: choice.file, preview: choice.preview, pick, forget };
}
