// Standard Base64 of a file's bytes, built in slices so a large image never exceeds the argument limit of
// String.fromCharCode.
export const BASE64_SLICE_BYTES = 8_192;

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let offset = 0; offset < bytes.length; offset += BASE64_SLICE_BYTES) {
    binary += String.fromCharCode(...bytes.subarray(offset, offset + BASE64_SLICE_BYTES));
  }
  return btoa(binary);
}
