// The message a page posts to the script message handler: {cmd, args} or {cmd, bytes}, read
// into the command name and its payload.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "command_call.hpp"
#include "common/result.hpp"

namespace lumaro {

inline constexpr std::string_view invalid_command_call = "invalid command call";

struct CommandMessage {
    std::string name;
    std::variant<nlohmann::json, RawBytes> payload;
};

// `message_json` is the message as JSON text. A `bytes` list of integers 0 to 255 becomes a raw
// bytes payload; otherwise the payload is `args` (an empty object when it is missing). Fails
// with "invalid command call" when the text is no object with a string `cmd`.
Result<CommandMessage> decode_command_message(std::string_view message_json);

}  // namespace lumaro
