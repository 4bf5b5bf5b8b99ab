// Failures travel as values: either the result or what went wrong, by default a text that
// says so. Every layer of the native side uses this one type.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace lumaro {

template <typename T, typename Error = std::string>
using Result = std::variant<T, Error>;

// The value of an operation that succeeds with nothing to hand back.
struct Done {
    bool operator==(const Done&) const = default;
};

template <typename T, typename Error>
bool failed(const std::variant<T, Error>& result) {
    return result.index() == 1;
}

template <typename T, typename Error>
const Error& failure_text(const std::variant<T, Error>& result) {
    return std::get<1>(result);
}

// Replaces the one "{}" of a message template.
inline std::string fill_message(std::string_view message_template, std::string_view value) {
    const auto at = message_template.find("{}");
    if (at == std::string_view::npos) return std::string(message_template);
    std::string out(message_template.substr(0, at));
    out += value;
    out += message_template.substr(at + 2);
    return out;
}

}  // namespace lumaro
