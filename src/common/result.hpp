// Failures travel as values: either the result or a text that says what went wrong.
#pragma once

#include <string>
#include <variant>

namespace lumaro {

template <typename T>
using Result = std::variant<T, std::string>;

struct Done {};

template <typename T>
bool failed(const Result<T>& result) {
    return std::holds_alternative<std::string>(result);
}

template <typename T>
const std::string& failure_text(const Result<T>& result) {
    return std::get<std::string>(result);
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
