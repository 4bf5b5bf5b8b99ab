// Page modules fetched the first time their route is shown; each file name becomes its chunk's name.
import { lazy } from 'react';

export const RingkasanPage = lazy(() => import('@/features/ringkasan/RingkasanPage'));
export const TransaksiPage = lazy(() => import('@/features/transaksi/TransaksiPage'));
export const DiskonPage = lazy(() => import('@/features/diskon/DiskonPage'));
export const ProdukPage = lazy(() => import('@/features/produk/ProdukPage'));
export const KasirPage = lazy(() => import('@/features/kasir/KasirPage'));
export const PengeluaranPage = lazy(() => import('@/features/pengeluaran/PengeluaranPage'));
export const PengaturanPage = lazy(() => import('@/features/pengaturan/PengaturanPage'));
export const AiChatPage = lazy(() => import('@/features/ai-chat/AiChatPage'));
export const AiConnectPage = lazy(() => import('@/features/ai-connect/AiConnectPage'));
export const AiConnectAuthorizePage = lazy(() => import('@/features/ai-connect/AiConnectAuthorizePage'));
export const ReportPrintPage = lazy(() => import('@/features/report-print/ReportPrintPage'));
export const PetunjukPage = lazy(() => import('@/features/petunjuk/PetunjukPage'));
