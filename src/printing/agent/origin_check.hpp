// Which callers the HTTP agent answers: the browser origins it trusts, and the Host values
// under which it may be reached.
#pragma once

#include <optional>
#include <string_view>

namespace lumaro::print {

// Sent in Access-Control-Allow-Origin when the request has no origin or a refused one.
inline constexpr std::string_view fallback_origin = "http://localhost:4321";

// No origin is allowed (command-line clients); otherwise the value must match the table
// exactly, letter case included.
bool is_allowed_origin(std::optional<std::string_view> origin);

// Only "127.0.0.1:<port>" or "localhost:<port>" in any letter case. Anything else is a page
// that reached the loopback address under a host name of its own (DNS rebinding).
bool is_allowed_host(std::optional<std::string_view> host, int port);

}  // namespace lumaro::print
