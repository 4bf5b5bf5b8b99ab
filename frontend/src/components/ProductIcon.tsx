export function ProductIcon({ width = 36, height = 42, className }: { width?: number; height?: number; className?: string }) {
  return <img src="/lumaro-icon.svg" alt="" aria-hidden="true" width={width} height={height} className={className} draggable={false} />;
}
