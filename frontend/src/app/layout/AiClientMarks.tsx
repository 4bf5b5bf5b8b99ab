// The three small marks of AI clients beside the "Asisten AI" entry.
export function AiClientMarks() {
  return (
    <span className="ml-auto flex items-center gap-1" aria-hidden="true">
      <img src="/codex-mark.svg" alt="" width={20} height={20} className="rounded-[5px] ring-2 ring-surface" />
      <img src="/claude-mark.svg" alt="" width={20} height={20} className="rounded-[5px] bg-white p-px ring-2 ring-surface" />
      <span className="flex h-5 w-5 items-center justify-center rounded-[5px] bg-[#26251e] ring-2 ring-surface">
        <svg viewBox="0 0 16 16" width="12" height="12">
          <path d="M8 1.5 13.6 4.75v6.5L8 14.5 2.4 11.25v-6.5z" fill="none" stroke="#f7f7f4" strokeWidth="1.3" strokeLinejoin="round" />
          <path d="M2.6 4.9 8 8l5.4-3.1M8 8v6.3" fill="none" stroke="#f7f7f4" strokeWidth="1.3" strokeLinejoin="round" />
        </svg>
      </span>
    </span>
  );
}
