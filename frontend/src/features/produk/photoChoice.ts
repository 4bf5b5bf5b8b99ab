// The photo picker's rule: the first chosen file, and only an image. Any size limit is the API's.
export const NOT_AN_IMAGE_CHOICE_TEXT = 'Pilih file gambar (PNG, JPG, WebP).';

export type PhotoChoice = { kind: 'none' } | { kind: 'refused'; text: string } | { kind: 'accepted'; file: File };

export function choosePhoto(files: ArrayLike<File> | null | undefined): PhotoChoice {
  const file = files && files.length > 0 ? files[0] : undefined;
  if (!file) return { kind: 'none' };
  if (!file.type.startsWith('image/')) return { kind: 'refused', text: NOT_AN_IMAGE_CHOICE_TEXT };
  return { kind: 'accepted', file };
}
