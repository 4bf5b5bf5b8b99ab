// The texts of the assistant page's frame.
export const PAGE_TITLE = 'Asisten AI';
export const TAB_LIST_LABEL = 'Tampilan Asisten AI';

export type AiConnectTab = 'chat' | 'connect';

export const PAGE_TABS: readonly { id: AiConnectTab; label: string; description: string }[] = [
  { id: 'chat', label: 'Chat Toko', description: 'Pantau penjualan, cek stok, dan temukan langkah berikutnya untuk toko Anda.' },
  { id: 'connect', label: 'MCP', description: 'Hubungkan toko ke ChatGPT, Claude, atau Cursor dan lanjutkan dari aplikasi AI Anda.' },
];

// A wide screen keeps the history panel open at mount and the tab list in the heading row.
export const WIDE_SCREEN_QUERY = '(min-width: 1024px)';
