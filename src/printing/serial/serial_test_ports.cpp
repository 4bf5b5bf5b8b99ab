/*
 * Turns the text of an environment variable into port entries. The getter keeps an unset variable
 * (no value) apart from a set one, whose text goes to the parser. The parser cuts it into items
 * and fields, and the first bad item ends it with a failure quoting that item, so a partial list
 * is never returned.
 */
#include "serial_test_ports.hpp"

#ifdef LUMARO_TEST_BUILD

#include <charconv>
#include <cstdlib>

namespace lumaro::print {

namespace {

// Keeps empty parts and returns at least one, which is why the parser may read fields[0]
// unchecked. "a||b" gives "a", "" and "b"; a trailing ';' gives an empty last item, which the
// parser refuses.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text = text.substr(at + 1);
    }
}

// The whole text must be digits that fit 16 bits: "0416" gives 1046, while "10000" overflows and
// "0x16" stops at the 'x', so both give none.
std::optional<std::uint16_t> hex_number(std::string_view text) {
    std::uint16_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> optional_text(const std::vector<std::string_view>& fields, std::size_t index) {
    if (index >= fields.size() || fields[index].empty()) return std::nullopt;
    return std::string(fields[index]);
}

}  // namespace

Result<std::vector<PortEntry>> parse_test_port_list(std::string_view text) {
    std::vector<PortEntry> entries;
    if (text.empty()) return entries;
    for (std::string_view item : split(text, ';')) {
        auto invalid = [&] { return "invalid " + std::string(test_ports_variable) + " entry: " + std::string(item); };
        std::vector<std::string_view> fields = split(item, '|');
        if (fields[0].empty() || fields.size() > 7) return invalid();
        PortEntry entry{std::string(fields[0]), PortKind::native, std::nullopt};
        std::string_view kind = fields.size() > 1 ? fields[1] : "native";
        if (kind == "usb") {
            // A left-out number counts as 0, but one that is present and empty is refused: "p|usb"
            // passes, "p|usb|" does not.
            auto vendor = fields.size() > 2 ? hex_number(fields[2]) : std::uint16_t{0};
            auto product = fields.size() > 3 ? hex_number(fields[3]) : std::uint16_t{0};
            if (!vendor || !product) return invalid();
            entry.kind = PortKind::usb;
            entry.usb = UsbPortDetails{*vendor, *product, optional_text(fields, 4), optional_text(fields, 5),
                                       optional_text(fields, 6)};
        } else if (kind == "bluetooth" || kind == "native") {
            if (fields.size() > 2) return invalid();
            entry.kind = kind == "bluetooth" ? PortKind::bluetooth : PortKind::native;
        } else {
            return invalid();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<Result<std::vector<PortEntry>>> test_port_list_from_environment() {
    const char* value = std::getenv(test_ports_variable);
    if (!value) return std::nullopt;
    return parse_test_port_list(value);
}

}  // namespace lumaro::print

#endif
