/*
 * Reads single arguments out of a command's payload and checks their JSON types. The public
 * readers go through lookup, which finds the value or builds the error for a bytes payload or a
 * missing key, and then test the type themselves; error wraps each rejection in one text that
 * names key and command. The payload is held by reference and lookup returns a pointer into it, so
 * the payload must outlive the reader.
 */
#include "command_args.hpp"

#include <limits>

namespace lumaro {

namespace {

// How the reader names a value it did not expect.
std::string describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "boolean `" + value.dump() + "`";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
        case nlohmann::json::value_t::number_float: return "floating point `" + value.dump() + "`";
        // dump() brings its own double quotes and escapes, so no quoting is added here.
        case nlohmann::json::value_t::string: return "string " + value.dump();
        case nlohmann::json::value_t::array: return "sequence";
        case nlohmann::json::value_t::object: return "map";
        default: return "value";
    }
}

std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
    return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

// The JSON library stores an integer as signed or unsigned, and is_number_integer is true for
// both, so the unsigned case is tested first and the signed branch only sees the rest. 255 passes;
// 256, -1 and 1.0 give none.
std::optional<std::uint8_t> as_byte(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= std::numeric_limits<std::uint8_t>::max()) return static_cast<std::uint8_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 0 && number <= std::numeric_limits<std::uint8_t>::max()) {
            return static_cast<std::uint8_t>(number);
        }
    }
    return std::nullopt;
}

}  // namespace

CommandArgs::CommandArgs(std::string_view command, const std::variant<nlohmann::json, RawBytes>& payload)
    : command_(command), payload_(payload) {}

ArgumentError CommandArgs::error(std::string_view key, std::string_view reason) const {
    return ArgumentError{"invalid args `" + std::string(key) + "` for command `" + command_ + "`: " +
                         std::string(reason)};
}

ArgResult<const nlohmann::json*> CommandArgs::lookup(std::string_view key, bool missing_is_none) const {
    const auto* object = std::get_if<nlohmann::json>(&payload_);
    if (object == nullptr) {
        return error(key, "command " + command_ + " expected a value for key " + std::string(key) +
                              " but the IPC call used a bytes payload");
    }
    // A JSON payload that is no object counts as one without the key. The bytes payload above is
    // an error even when missing_is_none is set.
    if (object->is_object()) {
        if (auto found = object->find(key); found != object->end()) return &*found;
    }
    if (missing_is_none) return static_cast<const nlohmann::json*>(nullptr);
    return error(key, "command " + command_ + " missing required key " + std::string(key));
}

ArgResult<std::string> CommandArgs::required_text(std::string_view key) const {
    auto found = lookup(key, false);
    if (auto* failure = std::get_if<ArgumentError>(&found)) return std::move(*failure);
    // The pointer cannot be null, because lookup was told that the key is required. A stored JSON
    // null does arrive here and fails the type test below.
    const nlohmann::json& value = *std::get<const nlohmann::json*>(found);
    if (!value.is_string()) return error(key, invalid_type(value, "a string"));
    return value.get<std::string>();
}

ArgResult<std::optional<std::string>> CommandArgs::optional_text(std::string_view key) const {
    auto found = lookup(key, true);
    if (auto* failure = std::get_if<ArgumentError>(&found)) return std::move(*failure);
    const nlohmann::json* value = std::get<const nlohmann::json*>(found);
    if (value == nullptr || value->is_null()) return std::optional<std::string>();
    if (!value->is_string()) return error(key, invalid_type(*value, "a string"));
    return std::optional<std::string>(value->get<std::string>());
}

ArgResult<RawBytes> CommandArgs::bytes(std::string_view key) const {
    auto found = lookup(key, false);
    if (auto* failure = std::get_if<ArgumentError>(&found)) return std::move(*failure);
    const nlohmann::json& value = *std::get<const nlohmann::json*>(found);
    if (!value.is_array()) return error(key, invalid_type(value, "a sequence"));
    RawBytes bytes;
    bytes.reserve(value.size());
    for (const auto& element : value) {
        const auto byte = as_byte(element);
        // One bad element rejects the whole argument. The wording depends on its kind: 300 is an
        // integer out of range and so an invalid value, while 1.5 or a string is an invalid type.
        if (!byte) {
            return error(key, element.is_number_integer()
                                  ? "invalid value: " + describe(element) + ", expected u8"
                                  : invalid_type(element, "u8"));
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

}  // namespace lumaro
