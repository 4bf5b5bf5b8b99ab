/*
 * Checks how a file name suggested by the page becomes a plain name inside the download folder,
 * and how a path not yet taken is found for it.
 */
#include <gtest/gtest.h>

#include <set>

#include "lib/downloads/download_name.hpp"

namespace lumaro {
namespace {

TEST(DownloadName, KeepsThePagesFileNameInsideTheFolder) {
    // The part after the last slash or backslash counts, then leading dots and control characters
    // go: "../../.bashrc" becomes ".bashrc", then "bashrc". If nothing remains, the name is
    // "unduhan".
    const std::pair<const char*, const char*> cases[] = {
        {"transaksi-2025-01-31.xlsx", "transaksi-2025-01-31.xlsx"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"a\\b\\laporan.pdf", "laporan.pdf"},
        {"struk\n.txt", "struk.txt"},
        {"..", "unduhan"},
        {"", "unduhan"},
    };
    for (const auto& [suggested, name] : cases) EXPECT_EQ(download_file_name(suggested), name) << suggested;
}

TEST(DownloadName, NeverOverwritesAnExistingFile) {
    std::set<std::string> existing{"/d/produk.csv", "/d/produk (2).csv", "/d/README"};
    // Passed in as a function, so the test needs no real files.
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    EXPECT_EQ(free_download_path("/d", "baru.csv", exists), "/d/baru.csv");
    // Numbering starts at 2 and skips what is taken; the number goes before the extension, or at
    // the end without one.
    EXPECT_EQ(free_download_path("/d", "produk.csv", exists), "/d/produk (3).csv");
    EXPECT_EQ(free_download_path("/d", "README", exists), "/d/README (2)");
}

}  // namespace
}  // namespace lumaro
