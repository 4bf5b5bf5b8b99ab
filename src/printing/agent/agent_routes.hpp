// One HTTP agent request from head to answer, free of any HTTP server type: origin and Host
// checks, preflight, routing, the worker round trip and the JSON answer.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "agent_response.hpp"
#include "printing/print_protocol.hpp"

namespace lumaro::print {

// 131,072 bytes of print data plus room for the JSON around them; longer bodies are cut.
inline constexpr std::size_t agent_body_limit = 131'584;

struct AgentRequestHead {
    std::string_view method;
    std::string_view target;                 // as sent, query included
    std::optional<std::string_view> origin;  // first Origin header, if any
    std::optional<std::string_view> host;    // first Host header, if any
};

using AgentBodySource = std::function<std::string()>;
using AgentWorkerCall = std::function<std::optional<PrintAgentReply>(PrintAgentRequestKind)>;

// True when answering this request reads its body: a POST that passes the origin and Host checks.
bool agent_reads_body(const AgentRequestHead& head, int port);

// True for the one route answered from the worker's published snapshot (GET /v1/status): it
// needs no turn in the one-at-a-time order that prints and connects keep.
bool agent_answers_from_snapshot(const AgentRequestHead& head);

// `port` is the agent's own port, which the Host header must name. `read_body` is called at
// most once, only when agent_reads_body holds.
AgentResponse answer_agent_request(const AgentRequestHead& head, int port, const AgentBodySource& read_body,
                                   const AgentWorkerCall& call_worker);

}  // namespace lumaro::print
