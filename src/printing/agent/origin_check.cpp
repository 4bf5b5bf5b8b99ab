#include "origin_check.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "build_settings.hpp"
#include "common/app_config.hpp"

namespace lumaro::print {

namespace {

constexpr std::array<std::string_view, 2> loopback_origins{"http://localhost", "http://127.0.0.1"};

// A browser's origin for a loopback page: the scheme and host exactly, then nothing or a port as the
// URL rules write it (decimal, no leading zero, at most 65535). Whatever else follows the host, a
// user part ("http://localhost:1@evil.test"), an empty port, a path, is another host or no origin.
bool is_loopback_origin(std::string_view value) {
    for (std::string_view loopback : loopback_origins) {
        if (!value.starts_with(loopback)) continue;
        const std::string_view rest = value.substr(loopback.size());
        if (rest.empty()) return true;
        if (rest.front() != ':') continue;
        const std::string_view port = rest.substr(1);
        if (port.empty() || port.size() > 5 || port.front() == '0') return false;
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) return false;
        return std::stoi(std::string(port)) <= 65535;
    }
    return false;
}

bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

bool is_allowed_origin(std::optional<std::string_view> origin) {
    if (!origin) return true;
    const std::string_view value = *origin;
    // The allowed value is echoed into a response header, so it must stay one header line.
    if (has_control_character(value)) return false;
    if (is_loopback_origin(value)) return true;
    const auto& web_view = config::web_view_origins;
    if (std::find(web_view.begin(), web_view.end(), value) != web_view.end()) return true;
    return value == build_settings::web_origin || value == build_settings::web_second_origin;
}

bool is_allowed_host(std::optional<std::string_view> host, int port) {
    if (!host) return false;
    const std::size_t colon = host->rfind(':');
    if (colon == std::string_view::npos || host->substr(colon + 1) != std::to_string(port)) return false;
    const std::string_view name = host->substr(0, colon);
    return name == "127.0.0.1" || equals_ignoring_case(name, "localhost");
}

}  // namespace lumaro::print
