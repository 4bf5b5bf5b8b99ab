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
    std::string out(message_template);
    if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

}  // namespace lumaro
