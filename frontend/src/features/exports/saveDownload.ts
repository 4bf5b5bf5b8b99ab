// Hands a file to the web view as a download: an object address, a hidden link with the file name,
// a click, the link removed and the address released soon after.

// WebKitGTK reads the data after the click has returned; the address lives on for a moment.
const RELEASE_ADDRESS_MS = 1_000;

export function saveDownload(data: BlobPart | BlobPart[], type: string, fileName: string): void {
  const address = URL.createObjectURL(new Blob(Array.isArray(data) ? data : [data], { type }));
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_ADDRESS_MS);
}
