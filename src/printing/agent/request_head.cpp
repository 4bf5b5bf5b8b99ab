/*
 * Takes the few parts of a request head that the agent needs out of Beast's parser and into
 * strings of its own. A parser goes through configure_agent_parser before it reads, and
 * agent_head_of then copies from it once the head is complete. parse_agent_head runs the same
 * steps over bytes in memory.
 */
#include "request_head.hpp"

#include <limits>

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/string.hpp>

namespace lumaro::print {

namespace {

namespace http = boost::beast::http;

std::string_view view_of(boost::beast::string_view text) { return {text.data(), text.size()}; }

}  // namespace

void configure_agent_parser(AgentParser& parser) {
    parser.header_limit(agent_head_limit);
    // The largest limit rather than none: Beast 1.74 compares a Content-Length with an empty
    // limit as if it were exceeded.
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
}

// The views point into this AgentHead's strings, so it must outlive the result and stay unchanged
// meanwhile.
AgentRequestHead AgentHead::view() const {
    return AgentRequestHead{method, target, origin ? std::optional<std::string_view>(*origin) : std::nullopt,
                            host ? std::optional<std::string_view>(*host) : std::nullopt};
}

AgentHead agent_head_of(const AgentParser& parser) {
    const auto& request = parser.get();
    AgentHead head;
    head.method = std::string(view_of(request.method_string()));
    head.target = std::string(view_of(request.target()));
    // The fields in the order they came: the first of a name counts, whatever follows it.
    for (const auto& field : request) {
        const auto name = field.name_string();
        // An empty value still fills the optional, so a later Origin field cannot replace an empty
        // first one.
        if (!head.origin && boost::beast::iequals(name, "origin")) head.origin = std::string(view_of(field.value()));
        if (!head.host && boost::beast::iequals(name, "host")) head.host = std::string(view_of(field.value()));
        if (boost::beast::iequals(name, "expect") && boost::beast::iequals(field.value(), "100-continue")) {
            head.expects_continue = true;
        }
    }
    return head;
}

Result<AgentHead> parse_agent_head(std::string_view bytes) {
    AgentParser parser;
    configure_agent_parser(parser);
    parser.eager(false);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
    // Running out of input is not reported here; the check below turns a cut-off head into its own
    // message.
    if (error && error != http::error::need_more) return error.message();
    if (!parser.is_header_done()) return std::string("incomplete request head");
    return agent_head_of(parser);
}

}  // namespace lumaro::print
