import { LuStore } from 'react-icons/lu';

export function StoreLogo({ logo, size = 32 }: { logo: string | null | undefined; size?: number }) {
  return (
    <span
      className="flex shrink-0 items-center justify-center overflow-hidden rounded-[10px] bg-default text-muted"
      style={{ width: size, height: size }}
      aria-hidden="true"
    >
      {logo ? <img src={logo} alt="" className="h-full w-full object-cover" /> : <LuStore size={Math.round(size * 0.5)} />}
    </span>
  );
}
