// The application's compiled-in identity, window and origins.
#pragma once

#include <string_view>

#include "build_settings.hpp"

namespace lumaro::config {

inline constexpr std::string_view identifier = "studio.tesk.lumaro";
inline constexpr std::string_view product_name = "lumaro";
inline constexpr std::string_view version = "0.1.25";
inline constexpr std::string_view description = "Lumaro desktop shell";

inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_page = "index.html";
inline constexpr std::string_view window_title = "lumaro";
inline constexpr int window_width = 1280;
inline constexpr int window_height = 800;

// Compared with the scheme as parse_url returns it, which is lower case, so this must be lower
// case too.
inline constexpr std::string_view deep_link_scheme = "lumaro";

// The asset origin; never the deep-link scheme.
inline constexpr std::string_view asset_scheme = "lumaro-app";
inline constexpr std::string_view asset_host = "localhost";
// Written out in full, so it has to be changed together with asset_scheme and asset_host.
inline constexpr std::string_view asset_origin = "lumaro-app://localhost";

inline constexpr std::string_view user_agent_product = "LumaroShell";

#ifdef LUMARO_DEV_BUILD
// Makes build_app_context add the dev server's origin and start from it.
inline constexpr bool development_build = true;
#else
inline constexpr bool development_build = false;
#endif

}  // namespace lumaro::config
