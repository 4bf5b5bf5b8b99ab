// Turns a request path of the application's origin into the asset that answers it. Every
// client-side route falls back to the index document, so a reload on any route starts the app.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_reader.hpp"

namespace lumaro {

struct ResolvedAsset {
    std::string path;  // the key that answered
    std::string content_type;
    std::vector<std::uint8_t> bytes;
};

// None only when not even the index document exists.
std::optional<ResolvedAsset> resolve_asset(const AssetReader& assets, std::string_view request_path);

std::string content_type_for(std::string_view path, const std::vector<std::uint8_t>& bytes);

}  // namespace lumaro
