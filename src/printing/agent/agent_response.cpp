/*
 * Builds the agent's answers as values and sends nothing itself. Both response builders take their
 * access headers from one helper, so a JSON answer and a preflight carry the same cross-origin
 * set.
 */
#include "agent_response.hpp"

#include "origin_check.hpp"

namespace lumaro::print {

namespace {

constexpr std::string_view json_content_type = "application/json; charset=utf-8";

void add_access_headers(AgentResponse& response, std::optional<std::string_view> origin) {
    // The presence test guards the dereference: whatever is_allowed_origin says of an absent
    // origin, there is no text to echo, so fallback_origin goes out.
    const std::string_view allow_origin = origin && is_allowed_origin(origin) ? *origin : fallback_origin;
    response.headers.emplace_back("Access-Control-Allow-Origin", allow_origin);
    response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, Access-Control-Request-Private-Network");
    response.headers.emplace_back("Access-Control-Allow-Private-Network", "true");
    // Counted in seconds: a browser may reuse a preflight result for up to ten minutes.
    response.headers.emplace_back("Access-Control-Max-Age", "600");
    response.headers.emplace_back("Cache-Control", "no-store");
}

}  // namespace

nlohmann::json printer_to_json_value(const ThermalPrinter& printer) {
    return {{"connection", printer.connection}, {"id", printer.id}, {"name", printer.name}};
}

// Invalid bytes become U+FFFD, where the library's default handler would throw; the indent of -1
// keeps the text on one line.
std::string agent_json_text(const nlohmann::json& value) {
    // Port names come from the system and need not be valid UTF-8; never fail on them.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AgentResponse agent_json_response(int status, const nlohmann::json& value, std::optional<std::string_view> origin) {
    AgentResponse response;
    response.status = status;
    response.headers.emplace_back("Content-Type", json_content_type);
    add_access_headers(response, origin);
    response.body = agent_json_text(value);
    return response;
}

AgentResponse agent_preflight_response(std::optional<std::string_view> origin) {
    AgentResponse response;
    response.status = 204;
    add_access_headers(response, origin);
    return response;
}

}  // namespace lumaro::print
