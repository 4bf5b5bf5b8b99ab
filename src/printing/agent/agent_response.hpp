// The HTTP agent's answers as plain values: status, the header set in its fixed order, and a
// compact JSON body whose object keys come out in byte order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "printing/print_protocol.hpp"

namespace lumaro::print {

struct AgentResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // in sending order
    std::string body;
};

nlohmann::json printer_to_json_value(const ThermalPrinter& printer);

// Compact UTF-8 text; keys in byte order (the JSON object type keeps them sorted).
std::string agent_json_text(const nlohmann::json& value);

// A JSON answer with the full header set; Access-Control-Allow-Origin echoes the origin only
// when is_allowed_origin accepts it.
AgentResponse agent_json_response(int status, const nlohmann::json& value, std::optional<std::string_view> origin);

// The preflight answer: 204, no body, the header set without Content-Type.
AgentResponse agent_preflight_response(std::optional<std::string_view> origin);

}  // namespace lumaro::print
