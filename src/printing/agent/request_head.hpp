// Reading an agent request's head with Boost.Beast's parser: the method token, the target and
// the first Origin and Host values exactly as they were sent (no decoding, empty values kept),
// and whether the client waits for a 100 (Continue) before its body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/parser.hpp>

#include "agent_routes.hpp"
#include "common/result.hpp"

namespace lumaro::print {

// A request head longer than this (request line and every header line) is refused.
inline constexpr std::uint32_t agent_head_limit = 8 * 1024;

// Parses the head, then hands the body over in pieces, so that its reading stops at the limit.
using AgentParser = boost::beast::http::request_parser<boost::beast::http::buffer_body>;

// The head limit, and no body limit of the parser's own: the agent cuts bodies itself.
void configure_agent_parser(AgentParser& parser);

struct AgentHead {
    std::string method;  // the token as sent, letter case kept
    std::string target;  // as sent, query included
    std::optional<std::string> origin;
    std::optional<std::string> host;
    bool expects_continue = false;  // Expect: 100-continue

    AgentRequestHead view() const;
};

// The head of a parser that has read one.
AgentHead agent_head_of(const AgentParser& parser);

// One head from bytes (the head and perhaps the start of the body), read as the agent reads a
// connection; fails when the bytes hold no complete, well-formed head. For tests and fuzzing.
Result<AgentHead> parse_agent_head(std::string_view bytes);

}  // namespace lumaro::print
