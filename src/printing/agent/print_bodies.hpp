// Strict readers for the JSON bodies of the HTTP agent's connect and print routes. A body is
// exactly one JSON value followed only by white space, in object or array form; anything else
// is invalid, and callers treat an invalid body as absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro::print {

// Containers nested this deep make a body invalid; one level less is accepted.
inline constexpr std::size_t body_nesting_limit = 128;

struct ConnectBody {
    std::optional<std::string> printer_id;
    bool operator==(const ConnectBody&) const = default;
};

struct PrintBody {
    std::optional<std::string> printer_id;
    std::optional<std::vector<std::uint8_t>> data;
    bool operator==(const PrintBody&) const = default;
};

// {"printerId": text|null, ...} or [text|null]; none when invalid.
std::optional<ConnectBody> parse_connect_body(std::string_view body);

// {"printerId": text|null, "data": [0..255, ...]|null, ...} or [printerId, data]; none when invalid.
std::optional<PrintBody> parse_print_body(std::string_view body);

}  // namespace lumaro::print
