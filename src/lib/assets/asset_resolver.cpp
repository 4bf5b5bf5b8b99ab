/*
 * Maps a request path to an embedded asset by trying a short list of keys in order. The path loses
 * one trailing slash, is percent-decoded and becomes up to three candidates, with the index
 * document last. The first key present in the table decides the answer: its bytes are expanded and
 * its content type is taken from the extension or, failing that, from the bytes.
 */
#include "asset_resolver.hpp"

#include <array>
#include <utility>

namespace lumaro {
namespace {

constexpr std::string_view index_document = "index.html";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// None for a broken escape or text that is not UTF-8: no asset can have such a name.
std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end is refused. "%41" gives 4 * 16
        // + 1 = 65, the letter A.
        if (i + 2 >= text.size() || hex_value(text[i + 1]) < 0 || hex_value(text[i + 2]) < 0) return std::nullopt;
        out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
        i += 2;
    }
    for (std::size_t i = 0; i < out.size();) {
        auto c = static_cast<unsigned char>(out[i]);
        // The lead byte's high bits give the length of the sequence: 0xC3 >> 5 is 6, so two bytes.
        // A continuation byte in lead position, such as 0x80, gives 0 and is refused.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > out.size()) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(out[i + k]) >> 6) != 2) return std::nullopt;
        i += n;
    }
    return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Bytes from 0x80 up pass, so UTF-8 text counts as text, and so does an empty file. One control
// character outside the four allowed makes it binary.
bool looks_like_text(const std::vector<std::uint8_t>& bytes) {
    for (auto b : bytes)
        if (b == 0 || (b < 0x20 && b != '\n' && b != '\r' && b != '\t' && b != '\f')) return false;
    return true;
}

}  // namespace

std::string content_type_for(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> by_extension{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".woff2", "font/woff2"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain"},
    }};
    // The dot is part of the suffix, so "app.mjs" does not match ".js". Case matters: "APP.JS"
    // falls through to the check of its bytes.
    for (const auto& [extension, type] : by_extension)
        if (ends_with(path, extension)) return std::string(type);
    return looks_like_text(bytes) ? "text/plain" : "application/octet-stream";
}

std::optional<ResolvedAsset> resolve_asset(const AssetReader& assets, std::string_view request_path) {
    std::string_view trimmed = request_path;
    if (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);

    std::vector<std::string> candidates;
    if (auto decoded = percent_decode(trimmed)) {
        std::string path = decoded->empty() ? std::string(index_document)
                                            : (decoded->front() == '/' ? decoded->substr(1) : *decoded);
        // "/orders/" is trimmed to "/orders" and tries "orders", "orders.html" and
        // "orders/index.html" before the fallback.
        candidates = {path, path + ".html", path + "/index.html"};
    }
    // Added outside the branch, so a path that cannot be decoded also gets the index document.
    candidates.emplace_back(index_document);

    for (const auto& candidate : candidates) {
        std::string key = "/" + candidate;
        if (!assets.contains(key)) continue;
        auto bytes = assets.get(key);
        // An asset that exists but does not expand ends the search; the index document is not
        // served in its place.
        if (!bytes) return std::nullopt;
        auto type = content_type_for(key, *bytes);
        return ResolvedAsset{std::move(key), std::move(type), std::move(*bytes)};
    }
    return std::nullopt;
}

}  // namespace lumaro
