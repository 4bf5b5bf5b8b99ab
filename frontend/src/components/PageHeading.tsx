import type { ReactNode } from 'react';

export function PageHeading({ title, description, suffix }: { title: string; description: string; suffix?: ReactNode }) {
  return (
    <div className="hidden flex-col gap-1 md:flex">
      <h1 className="flex items-center gap-2 text-2xl font-bold tracking-tight text-foreground">
        {title}
        {suffix}
      </h1>
      <p className="text-sm text-muted">{description}</p>
    </div>
  );
}
