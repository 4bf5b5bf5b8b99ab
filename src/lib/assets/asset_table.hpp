// The web application's build output, compiled into the executable with every file
// Brotli-compressed. The table is generated at build time (tools/pack_assets).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lumaro {

struct AssetEntry {
    std::string_view path;  // "/index.html", "/assets/index-AbC12_-x.js", ...
    const unsigned char* compressed;
    std::size_t compressed_size;
    std::size_t raw_size;
};

// Sorted by path (byte order), so lookups can bisect.
using AssetTable = std::span<const AssetEntry>;

AssetTable embedded_asset_table();

// Every embedded entry's stored bytes, one read-only block of the executable that starts on a page
// boundary.
std::span<const unsigned char> embedded_asset_block();

}  // namespace lumaro
