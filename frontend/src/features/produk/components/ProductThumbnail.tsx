// A product photo at a fixed square size; nothing when the product has none.
export function ProductThumbnail({ url, size }: { url: string | null; size: number }) {
  if (!url) return null;
  return (
    <img
      src={url}
      alt=""
      width={size}
      height={size}
      loading="lazy"
      className="shrink-0 rounded-md object-cover"
      style={{ width: size, height: size }}
    />
  );
}
