// The guide's fixed content: eight topics, each with its page, and the answers to common problems.
export interface GuideTopic {
  id: string;
  title: string;
  route: string;
  intro: string;
  steps: readonly [string, string, string, string];
  tip?: string;
}

export interface GuideFaq {
  question: string;
  answer: string;
}

export const GUIDE_TOPICS: readonly GuideTopic[] = [
  {
    id: 'mulai',
    title: 'Mulai & pilih toko',
    route: '/pengaturan',
    intro:
      'Setiap toko di Lumaro punya datanya sendiri: produk, penjualan, dan laporan tidak tercampur antartoko. Pastikan toko aktif sudah benar sebelum mulai berjualan.',
    steps: [
      'Masuk dengan akun yang sudah memiliki akses ke Lumaro.',
      'Jika belum punya toko, selesaikan panduan penyiapan toko: isi nama toko, lalu tambahkan logo dan anggota bila perlu.',
      'Ganti toko aktif lewat pemilih toko di sidebar atau di bagian atas layar.',
      'Ubah nama dan logo toko kapan saja di Pengaturan, pada tab Toko.',
    ],
    tip: 'Jika halaman tampak kosong setelah masuk, periksa koneksi internet dan pastikan akun Anda terdaftar sebagai anggota toko yang dipilih.',
  },
  {
    id: 'produk',
    title: 'Produk & stok',
    route: '/produk',
    intro:
      'Setiap produk menyimpan harga jual, harga modal, stok, deskripsi, foto, dan harga bundle per item. Data inilah yang dipakai Kasir dan laporan.',
    steps: [
      'Tambahkan produk baru, lalu isi nama, harga jual, harga modal, dan stok awalnya.',
      'Cari produk berdasarkan nama atau ID, lalu buka produk tersebut untuk mengubah datanya.',
      'Setiap perubahan stok perlu alasan, misalnya hasil stok opname atau barang rusak; riwayat stok menampilkan nilai sebelum dan sesudahnya.',
      'Ekspor daftar produk ke CSV, XLSX, atau PDF untuk arsip atau untuk dibagikan.',
    ],
    tip: 'Stok berkurang dengan sendirinya saat penjualan tersimpan, dan kembali penuh bila admin membatalkan penjualan itu.',
  },
  {
    id: 'kasir',
    title: 'Menjual di Kasir',
    route: '/kasir',
    intro: 'Kasir adalah tempat mencatat penjualan. Periksa isi keranjang dan totalnya sebelum menerima pembayaran.',
    steps: [
      'Pilih produk untuk mengisi keranjang, lalu periksa jumlah setiap barang dan total belanjanya.',
      'Tambahkan kode diskon atau potongan langsung bila pembeli berhak mendapatkannya.',
      'Pilih metode pembayaran (Cash, QRIS, Transfer Bank, atau Kredit), pastikan uangnya sudah diterima, lalu tekan "Proses Pembayaran".',
      'Setelah muncul "Pembayaran Berhasil", cetak struk bila diperlukan. Keranjang baru dikosongkan setelah penjualan tersimpan.',
    ],
    tip: 'QRIS dan transfer hanya dicatat sebagai metode pembayaran; Lumaro tidak memeriksa pembayaran itu ke bank atau penyedia QRIS.',
  },
  {
    id: 'diskon',
    title: 'Diskon & bundle',
    route: '/diskon',
    intro:
      'Kode diskon bisa berlaku untuk satu produk atau seluruh keranjang. Di Kasir, Anda juga dapat memberi potongan langsung tanpa kode.',
    steps: [
      'Buat diskon dengan nama, kode yang unik, persentase, dan cakupannya: satu produk atau seluruh keranjang.',
      'Di Kasir, masukkan kode diskon lalu tunggu sampai kode selesai diperiksa sebelum melanjutkan pembayaran.',
      'Gunakan potongan langsung saat pembayaran untuk potongan sekali pakai.',
      'Harga bundle diatur pada data produk dan menjadi harga per item begitu jumlah minimum bundle tercapai.',
    ],
  },
  {
    id: 'transaksi',
    title: 'Transaksi, retur & ekspor',
    route: '/transaksi',
    intro:
      'Halaman Transaksi menyimpan riwayat penjualan toko. Dari sini Anda dapat melihat rincian penjualan, mencetak ulang struk, dan membatalkan penjualan.',
    steps: [
      'Temukan penjualan dengan filter tanggal atau dengan mencari ID transaksinya.',
      'Buka rincian penjualan untuk melihat isinya, lalu cetak ulang struk penjualan yang masih aktif bila perlu.',
      'Admin dapat membatalkan seluruh penjualan dengan menuliskan alasannya; stok kembali dan penjualan tetap tercantum dengan status "Dibatalkan".',
      'Setelah data selesai dimuat, ekspor semua hasil filter ke CSV, XLSX, atau PDF.',
    ],
    tip: 'Pembatalan selalu berlaku untuk seluruh penjualan; retur sebagian per item belum tersedia.',
  },
  {
    id: 'pengeluaran',
    title: 'Pengeluaran',
    route: '/pengeluaran',
    intro: 'Catat biaya operasional toko, dari belanja bahan sampai tagihan listrik, agar gambaran usaha Anda lengkap.',
    steps: [
      'Catat setiap pengeluaran dengan jumlah, tanggal, kategori, deskripsi, dan metode pembayaran sesuai notanya.',
      'Tinjau pengeluaran dengan filter tanggal atau pencarian.',
      'Ubah atau hapus catatan yang keliru agar laporan tetap akurat.',
      'Unduh CSV, XLSX, atau PDF untuk arsip pembukuan.',
    ],
  },
  {
    id: 'ringkasan',
    title: 'Ringkasan usaha',
    route: '/ringkasan',
    intro: 'Khusus admin: Ringkasan menampilkan pendapatan, laba berdasarkan harga modal, pengeluaran, dan kinerja produk.',
    steps: [
      'Pilih periode yang ingin Anda lihat.',
      'Bandingkan angka-angka utamanya dan baca grafik harian untuk melihat perkembangan usaha.',
      'Perhatikan daftar produk terlaris dan produk yang perlu perhatian.',
      'Penjualan yang dibatalkan tidak ikut dihitung dalam ringkasan.',
    ],
    tip: 'Laba adalah harga jual dikurangi harga modal dan diskon; pengeluaran melengkapi gambaran usaha Anda.',
  },
  {
    id: 'pengaturan',
    title: 'Pengaturan, tim & printer',
    route: '/pengaturan',
    intro: 'Admin mengelola toko dan anggotanya di Pengaturan, sedangkan printer dipilih di setiap perangkat.',
    steps: [
      'Perbarui nama dan logo toko di tab Toko.',
      'Lihat daftar anggota dan ubah perannya; pastikan toko selalu memiliki setidaknya satu admin.',
      'Pilih printer struk thermal di setiap perangkat dan lakukan cetak uji sebelum toko buka.',
      'Gunakan toko aktif yang sama di setiap perangkat agar data yang tampil sama.',
    ],
    tip: 'Versi web memerlukan koneksi ke layanan online untuk menyimpan penjualan. Aplikasi desktop tetap bisa berjualan saat offline dan menyinkronkan datanya begitu koneksi kembali.',
  },
];

export const GUIDE_FAQ: readonly GuideFaq[] = [
  {
    question: 'Pembayaran belum berhasil disimpan',
    answer:
      'Jangan langsung memulai penjualan baru. Periksa daftar transaksi dan koneksi internet Anda. Jika penjualan itu tidak ada di daftar, ulangi pembayaran dari keranjang, yang isinya masih tersimpan.',
  },
  {
    question: 'Stok tidak sesuai',
    answer: 'Admin membuka formulir edit produk beserta riwayat stoknya, lalu mencatat penyesuaian stok dengan alasan yang jelas.',
  },
  {
    question: 'Struk tidak tercetak',
    answer:
      'Periksa apakah printer menyala dan terhubung di Pengaturan, tab Printer. Setelah printer terhubung, buka penjualan yang masih aktif di Transaksi lalu cetak ulang struknya.',
  },
  {
    question: 'Laporan belum sesuai',
    answer:
      'Periksa toko aktif dan rentang tanggal yang dipilih. Penjualan yang dibatalkan tetap ada di riwayat, tetapi tidak dihitung sebagai penjualan dalam ringkasan.',
  },
];
