// libFuzzer target for the print agent's request-head reading (Boost.Beast's parser with the
// agent's limits, then the first Origin and Host). Besides the sanitizers it checks that what
// a head yields can never split a response header: no CR, LF or NUL in any value the agent may
// echo or compare, and a method that is one token.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "printing/agent/request_head.hpp"

namespace {

bool one_line(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c > 0x20 && c < 0x7f &&
               std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) == std::string_view::npos;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaro::print;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse_agent_head(bytes);
    if (lumaro::failed(parsed)) return 0;
    const AgentHead& head = std::get<AgentHead>(parsed);
    if (!is_token(head.method) || head.target.empty() || !one_line(head.target)) __builtin_trap();
    if (head.origin && !one_line(*head.origin)) __builtin_trap();
    if (head.host && !one_line(*head.host)) __builtin_trap();
    // The view the routes decide on holds the same values.
    const AgentRequestHead view = head.view();
    if (view.method != head.method || view.origin.has_value() != head.origin.has_value()) __builtin_trap();
    return 0;
}
