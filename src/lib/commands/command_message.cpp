/*
 * Turns the JSON text of a posted message into a command name and a payload, preferring a usable
 * byte list to args.
 */
#include "command_message.hpp"

#include <optional>

namespace lumaro {
namespace {

using nlohmann::json;

std::optional<RawBytes> byte_list(const json& value) {
    if (!value.is_array()) return std::nullopt;
    RawBytes bytes;
    bytes.reserve(value.size());
    for (const auto& b : value) {
        if (!b.is_number_unsigned() || b.get<unsigned>() > 255) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(b.get<unsigned>()));
    }
    return bytes;
}

}  // namespace

Result<CommandMessage> decode_command_message(std::string_view message_json) {
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // fails the next test.
    json message = json::parse(message_json, nullptr, false);
    if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
        return std::string(invalid_command_call);
    }
    CommandMessage decoded;
    decoded.name = message["cmd"].get<std::string>();
    // An empty list still counts as bytes; a list with an unsuitable element is passed over and
    // args is used.
    if (auto bytes = message.contains("bytes") ? byte_list(message["bytes"]) : std::nullopt) {
        decoded.payload = std::move(*bytes);
    } else {
        decoded.payload = message.value("args", json::object());
    }
    return decoded;
}

}  // namespace lumaro
