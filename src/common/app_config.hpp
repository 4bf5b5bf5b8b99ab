// The application's compiled-in identity, window and origins, read by every subsystem.
#pragma once

#include <array>
#include <string_view>

#include "build_settings.hpp"

namespace lumaro::config {

inline constexpr std::string_view identifier = "studio.tesk.lumaro";
inline constexpr std::string_view product_name = "lumaro";
inline constexpr std::string_view version = build_settings::app_version;  // the project's version
inline constexpr std::string_view description = "Lumaro desktop shell";

inline constexpr std::string_view window_label = "main";
inline constexpr std::string_view window_page = "index.html";
inline constexpr std::string_view window_title = "lumaro";
inline constexpr int window_width = 1280;
inline constexpr int window_height = 800;

inline constexpr std::string_view deep_link_scheme = "lumaro";

// The asset origin; never the deep-link scheme.
inline constexpr std::string_view asset_scheme = "lumaro-app";
inline constexpr std::string_view asset_host = "localhost";
inline constexpr std::string_view asset_origin = "lumaro-app://localhost";
// Every origin under which the web view serves the embedded application: the asset origin and
// the http and https origins of its local host name.
inline constexpr std::array<std::string_view, 3> web_view_origins{asset_origin, "http://lumaro.localhost",
                                                                  "https://lumaro.localhost"};

inline constexpr std::string_view user_agent_product = "LumaroShell";

#ifdef LUMARO_DEV_BUILD
inline constexpr bool development_build = true;
#else
inline constexpr bool development_build = false;
#endif

}  // namespace lumaro::config
