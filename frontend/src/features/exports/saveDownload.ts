// Hands a file to the web view as a download: an object address, a hidden link with the file name,
// a click, the link removed and the address released soon after.

// WebKitGTK reads the data after the click has returned; the address lives on for a moment.
const RELEASE_ADDRESS_MS = 1_000;

// A ready Blob is handed over as it is: copying a large one would hold the page.
export function saveDownload(data: Blob | BlobPart[], type: string, fileName: string): void {
  const blob = data instanceof Blob ? data : new Blob(data, { type });
  const address = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_ADDRESS_MS);
}
