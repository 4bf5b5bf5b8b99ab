// libFuzzer target for the URL parser that the opener's scope, the deep-link intake and the
// page-origin check rely on. Besides the sanitizers it checks that a parsed URL, written out
// and parsed again, is the same URL: same text, scheme, host and port.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/url/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto url = lumaro::parse_url(text);
    if (!url) return 0;
    const std::string href = url->href();
    const auto again = lumaro::parse_url(href);
    if (!again) __builtin_trap();
    if (again->href() != href) __builtin_trap();
    if (again->scheme != url->scheme || again->has_authority != url->has_authority || again->host != url->host ||
        again->port != url->port || again->opaque_path != url->opaque_path) {
        __builtin_trap();
    }
    if (!url->opaque_path && again->origin() != url->origin()) __builtin_trap();
    return 0;
}
