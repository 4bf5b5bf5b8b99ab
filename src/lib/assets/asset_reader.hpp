// Reads the embedded asset set: each get expands the stored bytes anew into a fresh buffer,
// and nothing expanded is kept between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "asset_table.hpp"
#include "common/result.hpp"

namespace lumaro {

class AssetReader {
public:
    explicit AssetReader(AssetTable table) : table_(table) {}

    bool contains(std::string_view path) const { return find(path) != nullptr; }
    // None when there is no asset with exactly this key, or its bytes do not expand.
    std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;

private:
    const AssetEntry* find(std::string_view path) const;
    AssetTable table_;
};

// The table must be sorted by path with no key twice, or lookups would miss.
Result<Done> check_asset_table(AssetTable table);

}  // namespace lumaro
