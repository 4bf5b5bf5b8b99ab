// libFuzzer target for the agent's body readers. Besides the sanitizers it checks that an
// accepted body is well-formed JSON and that the record read back from its canonical form is
// the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "printing/agent/print_bodies.hpp"

namespace {

using lumaro::print::parse_connect_body;
using lumaro::print::parse_print_body;
using nlohmann::json;

json text_or_null(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

bool well_formed(std::string_view body) {
    return !body.starts_with("\xEF\xBB\xBF") && body.find('\0') == std::string_view::npos &&
           json::accept(body.begin(), body.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto connect = parse_connect_body(body);
    const auto print = parse_print_body(body);
    if ((connect || print) && !well_formed(body)) __builtin_trap();

    if (connect) {
        const json canonical{{"printerId", text_or_null(connect->printer_id)}};
        if (parse_connect_body(canonical.dump()) != connect) __builtin_trap();
        if (parse_connect_body(json::array({canonical["printerId"]}).dump()) != connect) __builtin_trap();
    }
    if (print) {
        const json bytes = print->data ? json(*print->data) : json(nullptr);
        const json canonical{{"data", bytes}, {"printerId", text_or_null(print->printer_id)}};
        if (parse_print_body(canonical.dump()) != print) __builtin_trap();
        if (parse_print_body(json::array({canonical["printerId"], bytes}).dump()) != print) __builtin_trap();
    }
    return 0;
}
