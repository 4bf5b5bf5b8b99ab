/*
 * Bisects the path-sorted table for an exact key and expands the entry it finds with Brotli;
 * check_asset_table verifies the order that this search depends on.
 */
#include "asset_reader.hpp"

#include <algorithm>

#include <brotli/decode.h>

namespace lumaro {

const AssetEntry* AssetReader::find(std::string_view path) const {
    auto it = std::lower_bound(table_.begin(), table_.end(), path,
                               [](const AssetEntry& e, std::string_view p) { return e.path < p; });
    return (it != table_.end() && it->path == path) ? &*it : nullptr;
}

std::optional<std::vector<std::uint8_t>> AssetReader::get(std::string_view path) const {
    const AssetEntry* entry = find(path);
    if (!entry) return std::nullopt;
    std::vector<std::uint8_t> out(entry->raw_size);
    // Goes in as the room in the buffer and comes back as the bytes written, so a stream that ends
    // short of raw_size is refused like one that does not fit.
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(entry->compressed_size, entry->compressed, &size, out.data()) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        size != entry->raw_size)
        return std::nullopt;
    return out;
}

Result<Done> check_asset_table(AssetTable table) {
    for (std::size_t i = 1; i < table.size(); ++i) {
        // Strictly less, so a repeated key fails as well; tables of no or one entry pass.
        if (!(table[i - 1].path < table[i].path))
            return "asset table is not sorted at " + std::string(table[i].path);
    }
    return Done{};
}

}  // namespace lumaro
