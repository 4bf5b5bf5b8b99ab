// Minimal page heading until the application shell's own one is in place.
export function PageHeading({ title, description }: { title: string; description?: string }) {
  return (
    <header className="flex flex-col gap-1">
      <h1 className="text-2xl font-semibold">{title}</h1>
      {description ? <p className="text-sm text-muted">{description}</p> : null}
    </header>
  );
}
