// One call of the page's script interface, as the shell hands it to the application's
// command handler. The responder marshals its answer back to the main loop itself, so it may
// be called from any thread, exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumaro {

using RawBytes = std::vector<std::uint8_t>;

struct CommandResponder {
    std::function<void(nlohmann::ordered_json)> resolve;
    std::function<void(nlohmann::ordered_json)> reject;
};

struct CommandCall {
    std::string name;
    std::variant<nlohmann::json, RawBytes> payload;  // a JSON object, or a raw bytes payload
    std::string window_label;
    std::shared_ptr<CommandResponder> responder;
};

enum class Handled { yes, no };

}  // namespace lumaro
