// A store's logo in a square with soft corners, or the store icon on a tinted square when it has none.
import { LuStore } from 'react-icons/lu';

export function StoreLogoBox({ logo, className }: { logo: string | null | undefined; className: string }) {
  return (
    <span
      className={`flex shrink-0 items-center justify-center overflow-hidden rounded-xl bg-[color-mix(in_oklab,var(--accent)_14%,transparent)] text-[var(--accent)] ${className}`}
      aria-hidden="true"
    >
      {logo ? <img src={logo} alt="" className="size-full object-cover" /> : <LuStore className="size-1/2" />}
    </span>
  );
}
