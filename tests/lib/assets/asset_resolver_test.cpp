/*
 * Runs the asset lookup against small in-memory tables built by the fixture. A reader wraps the
 * table and expands entries by exact path, and the resolver on top of it turns a request path into
 * a file, a page route or the index document. The table check is tested apart, on tables put out
 * of order or given a repeated path. Tests that damage a table edit the fixture's entries first
 * and then take the table from it.
 */
#include <gtest/gtest.h>

#include "support/asset_fixture.hpp"
#include "lib/assets/asset_resolver.hpp"

namespace lumaro {
namespace {

using testing::AssetFixture;

const std::string index_html = "<!doctype html><title>lumaro</title><div id=root></div>";

// One entry for each way a request can match: exact name, added .html, directory index, a name
// with a space. The blob gets an explicit length because its first byte is NUL, which would
// otherwise end the string at once.
AssetFixture site() {
    return AssetFixture({
        {"/index.html", index_html},
        {"/assets/index-AbC12_-x.js", "export const x = 1;"},
        {"/assets/index-Zz9_8-yy.css", "body{margin:0}"},
        {"/lumaro-icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"/lobe-icons.LICENSE", "MIT License\n"},
        {"/blob", std::string("\x00\x01\x02", 3)},
        {"/panduan.html", "<p>panduan</p>"},
        {"/docs/index.html", "<p>docs</p>"},
        {"/dua kata.txt", "spasi"},
    });
}

TEST(ResolveAsset, AnswersFilesRoutesAndFallbacks) {
    struct Case {
        const char* request;
        const char* served;
        const char* type;
    };
    // A request with no matching file falls back to the index document, even when it looks like a
    // script. Matching is case-sensitive, so /Index.html is such a miss. Escapes are decoded
    // before the lookup (%69 is "i"), while a malformed escape (%zz) or bytes that are not UTF-8
    // (%C3%28) also end at the index.
    const Case cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/kasir", "/index.html", "text/html"},
        {"/laporan/cetak", "/index.html", "text/html"},
        {"/auth/callback/", "/index.html", "text/html"},
        {"/assets/index-AbC12_-x.js", "/assets/index-AbC12_-x.js", "text/javascript"},
        {"/assets/index-Zz9_8-yy.css", "/assets/index-Zz9_8-yy.css", "text/css"},
        {"/lumaro-icon.svg", "/lumaro-icon.svg", "image/svg+xml"},
        {"/assets/KasirPage-00000000.js", "/index.html", "text/html"},
        {"/panduan", "/panduan.html", "text/html"},
        {"/docs/", "/docs/index.html", "text/html"},
        {"/assets/%69ndex-AbC12_-x.js", "/assets/index-AbC12_-x.js", "text/javascript"},
        {"/dua%20kata.txt", "/dua kata.txt", "text/plain"},
        {"/%zz", "/index.html", "text/html"},
        {"/%C3%28", "/index.html", "text/html"},
        {"/../index.html", "/index.html", "text/html"},
        {"/Index.html", "/index.html", "text/html"},
        {"/lobe-icons.LICENSE", "/lobe-icons.LICENSE", "text/plain"},
        {"/blob", "/blob", "application/octet-stream"},
    };
    auto fixture = site();
    AssetReader reader(fixture.table());
    for (const auto& c : cases) {
        auto asset = resolve_asset(reader, c.request);
        ASSERT_TRUE(asset) << c.request;
        EXPECT_EQ(asset->path, c.served) << c.request;
        EXPECT_EQ(asset->content_type, c.type) << c.request;
    }
    auto index = resolve_asset(reader, "/kasir");
    EXPECT_EQ(std::string(index->bytes.begin(), index->bytes.end()), index_html);
}

TEST(ResolveAsset, FailsOnlyWhenThereIsNoIndexDocument) {
    AssetFixture fixture({{"/assets/a-12345678.js", "1"}});
    AssetReader reader(fixture.table());
    // A direct hit needs no index document; only the fallback does.
    EXPECT_TRUE(resolve_asset(reader, "/assets/a-12345678.js"));
    EXPECT_FALSE(resolve_asset(reader, "/"));
    EXPECT_FALSE(resolve_asset(reader, "/kasir"));
}

TEST(AssetReader, ExpandsIntoAFreshBufferOnEveryGet) {
    auto fixture = site();
    AssetReader reader(fixture.table());
    auto first = reader.get("/index.html");
    ASSERT_TRUE(first);
    (*first)[0] = 'X';
    // The first buffer is still alive here, so differing addresses prove separate storage, and the
    // changed byte must not show up in the second.
    auto second = reader.get("/index.html");
    EXPECT_EQ(std::string(second->begin(), second->end()), index_html);
    EXPECT_NE(first->data(), second->data());
    EXPECT_FALSE(reader.get("/missing"));
    // The reader takes the path as it stands: no slash is added and there is no fallback.
    EXPECT_FALSE(reader.get("index.html"));
}

TEST(AssetReader, CorruptOrTruncatedEntryReadsAsNothing) {
    auto fixture = site();
    auto& entries = fixture.entries();
    auto index = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.path == "/index.html"; });
    // Half the compressed bytes cannot yield the whole document, so the read must give nothing
    // rather than a partial page.
    index->compressed_size /= 2;
    AssetReader reader(fixture.table());
    EXPECT_FALSE(reader.get("/index.html"));
    EXPECT_FALSE(resolve_asset(reader, "/"));
}

TEST(AssetTableCheck, RefusesAnUnsortedOrRepeatedTable) {
    auto fixture = site();
    EXPECT_FALSE(failed(check_asset_table(fixture.table())));
    auto& entries = fixture.entries();
    // The paths are all different, so swapping the two ends of a sorted table is sure to break its
    // order.
    std::swap(entries.front(), entries.back());
    EXPECT_TRUE(failed(check_asset_table(fixture.table())));
    AssetFixture repeated({{"/a", "1"}, {"/a", "2"}});
    EXPECT_TRUE(failed(check_asset_table(repeated.table())));
}

}  // namespace
}  // namespace lumaro
