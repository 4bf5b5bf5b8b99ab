// Reading a command's arguments by key, with the shell's own wording for an argument that
// cannot be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "command_call.hpp"
#include "common/result.hpp"

namespace lumaro {

struct ArgumentError {
    std::string text;  // the whole rejection text
};

template <typename T>
using ArgResult = Result<T, ArgumentError>;

class CommandArgs {
public:
    CommandArgs(std::string_view command, const std::variant<nlohmann::json, RawBytes>& payload);

    // Present and a JSON string.
    ArgResult<std::string> required_text(std::string_view key) const;
    // Missing or null: none; a JSON string: the text.
    ArgResult<std::optional<std::string>> optional_text(std::string_view key) const;
    // A JSON array of integers 0 to 255, one byte each.
    ArgResult<RawBytes> bytes(std::string_view key) const;

private:
    // The value under key, or the error for a missing key or a bytes payload; null when the key
    // is missing and missing_is_none.
    ArgResult<const nlohmann::json*> lookup(std::string_view key, bool missing_is_none) const;
    ArgumentError error(std::string_view key, std::string_view reason) const;

    std::string command_;
    const std::variant<nlohmann::json, RawBytes>& payload_;
};

}  // namespace lumaro
