// The real window printing the web application's HTML receipt and report: window.print() through GTK's
// "Print to File" printer (the test build's print target) into a PDF, read back with pdftotext -layout.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "window_fixture.hpp"

namespace lumaro::shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr auto print_wait = std::chrono::seconds(20);

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a PDF as pdftotext lays it out; empty when it cannot be read.
std::string pdf_text(const fs::path& pdf) {
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

const json sale = {
    {"id", 4071},
    {"created_at", "2026-10-19T03:30:00.000Z"},
    {"payment_method", "transfer_bank"},
    {"total_amount", 35000},
    {"items",
     json::array({{{"product_name", "Kopi Susu Gula Aren"}, {"quantity", 2}, {"price", 10000}},
                  {{"product_name", "Roti Bakar Keju"}, {"quantity", 1}, {"price", 15000}}})},
};
const json design = {{"paperWidth", 80}, {"address", "Jl. Cetak No. 7"}, {"footer", "Sampai jumpa lagi"}};

class PrintWindow : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system("command -v pdftotext >/dev/null"), 0) << "pdftotext (poppler-utils) is missing";
        char pattern[] = "/tmp/lumaro-print-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ShellSetup setup;
        setup.arguments = {"lumaro"};
        open_window(embedded_asset_table(), std::move(setup));
        ASSERT_TRUE(page_until("window.printTest !== undefined"));
    }

    void TearDown() override {
        g_unsetenv("LUMARO_TEST_PRINT_FILE");
        WindowFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs `script` (which prints) with the print target set to a fresh PDF; answers the script's value and
    // the PDF's text once the print has finished.
    std::pair<json, std::string> print_to_pdf(const std::string& script) {
        const fs::path pdf = folder / ("print-" + std::to_string(++prints) + ".pdf");
        g_setenv("LUMARO_TEST_PRINT_FILE", pdf.c_str(), TRUE);
        const json value = page(script);
        const bool done = run_until([&] { return fs::exists(pdf) || fs::exists(pdf.string() + ".error"); }, print_wait);
        g_unsetenv("LUMARO_TEST_PRINT_FILE");
        EXPECT_TRUE(done) << "the print did not finish";
        EXPECT_FALSE(fs::exists(pdf.string() + ".error")) << read_file(pdf.string() + ".error");
        return {value, fs::exists(pdf) ? pdf_text(pdf) : std::string()};
    }

    fs::path folder;
    int prints = 0;
};

// What the printout shows of the page: none of the page's own text, ever.
void expect_only_the_printout(const std::string& text) {
    EXPECT_EQ(text.find("Halaman kasir"), std::string::npos) << text;
    EXPECT_EQ(text.find("tidak boleh ikut tercetak"), std::string::npos) << text;
}

// Each pattern matches one line of the layout, in this order.
void expect_lines(const std::string& text, const std::vector<std::string>& patterns) {
    size_t from = 0;
    for (const std::string& pattern : patterns) {
        std::smatch found;
        const std::string rest = text.substr(from);
        ASSERT_TRUE(std::regex_search(rest, found, std::regex(pattern))) << "no line /" << pattern << "/ in\n" << text;
        from += found.position(0) + found.length(0);
    }
}

// Amounts carry the formatter's non-breaking space, which is two bytes in the extracted text.
const std::string rp = "Rp.{1,2}";

TEST_F(PrintWindow, ReceiptPrintsAloneWithItsLinesAndTotal) {
    const auto [value, text] = print_to_pdf("await printTest.receipt(" + sale.dump() + ", 'Toko Uji Cetak', " +
                                            design.dump() + ")");
    EXPECT_EQ(value, nullptr);
    expect_lines(text, {
                           "Toko Uji Cetak",
                           "Jl\\. Cetak No\\. 7",
                           "STRUK TRANSAKSI",
                           "No\\. transaksi +#4071",
                           "Pembayaran +transfer bank",
                           "Barang +Qty +Total",
                           "Kopi Susu Gula Aren +2 +" + rp + "20\\.000",
                           "2 × " + rp + "10\\.000",
                           "Roti Bakar Keju +1 +" + rp + "15\\.000",
                           "Total +" + rp + "35\\.000",
                           "Sampai jumpa lagi",
                           "Lumaro",
                           "Aplikasi kasir terpercaya",
                       });
    expect_only_the_printout(text);
    // WebKitGTK lays the pages out after print() has returned: the printout was still there when it said it
    // had finished, and goes a second after that. The PDF can be complete a moment before afterprint arrives.
    EXPECT_TRUE(page_until("printTest.events.length >= 2"));
    EXPECT_EQ(page("return printTest.events"),
              json::parse(R"([{"type":"beforeprint","elements":2},{"type":"afterprint","elements":2}])"));
    EXPECT_TRUE(page_until("printTest.elements() === 0"));
}

const json report = {
    {"store_id", "7d2f5a8e-3c1b-4e6f-9a0d-1b2c3d4e5f60"},
    {"store_name", "Toko Uji Cetak"},
    {"period",
     {{"kind", "weekly"},
      {"reference_date", "2026-10-19"},
      {"label", "Minggu 13 - 19 Okt 2026"},
      {"start_date", "2026-10-12T17:00:00.000Z"},
      {"end_date", "2026-10-19T17:00:00.000Z"},
      {"time_zone", "Asia/Jakarta"}}},
    {"generated_at", "2026-10-19T23:45:00.000Z"},
    {"totals",
     {{"transaction_count", 1234},
      {"items_sold", 5678},
      {"revenue", 12500000},
      {"profit", 3750000},
      {"expenses", 1200000},
      {"net_profit", 2550000}}},
    {"daily",
     json::array({{{"date", "2026-10-13"}, {"transaction_count", 180}, {"revenue", 1800000}, {"profit", 540000},
                   {"expenses", 40000}}})},
};

TEST_F(PrintWindow, ReportPrintsItsSummaryRowsOnA4) {
    const auto [value, text] = print_to_pdf("await printTest.report(" + report.dump() + ", 'a4')");
    EXPECT_EQ(value, nullptr);
    // Report values are cleaned text: their amounts carry a plain space.
    expect_lines(text, {
                           "Toko Uji Cetak",
                           "Laporan Mingguan",
                           "Minggu 13 - 19 Okt 2026",
                           "Zona waktu: Asia/Jakarta",
                           "Transaksi +1\\.234",
                           "Barang terjual +5\\.678",
                           "Pendapatan +Rp 12\\.500\\.000",
                           "Laba kotor +Rp 3\\.750\\.000",
                           "Pengeluaran +Rp 1\\.200\\.000",
                           "Laba bersih +Rp 2\\.550\\.000",
                           "Rincian harian",
                           // Without Arial the narrow count column breaks its heading ("Transak-si").
                           "Tanggal +Transak\\S* +Pendapatan +Laba kotor +Pengeluaran +Laba bersih",
                           "13 Okt 2026 +180 +Rp 1\\.800\\.000 +Rp 540\\.000 +Rp 40\\.000 +Rp 500\\.000",
                           "Dibuat: 20 Okt 2026, 06\\.45 \\(Asia/Jakarta\\)",
                       });
    expect_only_the_printout(text);
}

// Without a print target the page's print() is WebKitGTK's own: the GTK print dialog, in front of the window,
// and print() waits until it closes.
TEST_F(PrintWindow, PagePrintOpensTheGtkPrintDialog) {
    struct Seen {
        GtkWindow* main = nullptr;
        std::string dialog;
        bool in_front = false;
    };
    static Seen seen;
    seen = Seen{shell->window()};
    g_timeout_add(500, [](gpointer) -> gboolean {
        GList* windows = gtk_window_list_toplevels();
        for (GList* it = windows; it; it = it->next) {
            if (!GTK_IS_DIALOG(it->data) || !gtk_widget_get_visible(GTK_WIDGET(it->data))) continue;
            seen.dialog = G_OBJECT_TYPE_NAME(it->data);
            seen.in_front = gtk_window_get_transient_for(GTK_WINDOW(it->data)) == seen.main;
            gtk_dialog_response(GTK_DIALOG(it->data), GTK_RESPONSE_CANCEL);
        }
        g_list_free(windows);
        return seen.dialog.empty() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }, nullptr);
    EXPECT_EQ(page("window.print(); return document.title"), "lumaro");
    EXPECT_EQ(seen.dialog, "GtkPrintUnixDialog");
    EXPECT_TRUE(seen.in_front);
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace lumaro::shell
