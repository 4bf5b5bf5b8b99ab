// Stands in for a page whose own work has not landed yet: shows the page's title.
export function PagePlaceholder({ title }: { title: string }) {
  return (
    <section className="p-6">
      <h1 className="text-2xl font-bold">{title}</h1>
    </section>
  );
}
