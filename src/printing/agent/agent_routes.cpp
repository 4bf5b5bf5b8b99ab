/*
 * Carries one parsed request to its answer through two callbacks, one that supplies the body and
 * one that asks the worker. The origin and Host checks come first, then preflight, then the body,
 * then the route by method and path. Each route asks for the reply kind it expects and turns the
 * result into JSON. Except for disconnect, a missing reply becomes 503, while an error text from
 * the worker becomes 409, or 500 for the printer list.
 */
#include "agent_routes.hpp"

#include <utility>
#include <variant>

#include "origin_check.hpp"
#include "print_bodies.hpp"
#include "printing/print_client.hpp"

namespace lumaro::print {

namespace {

using nlohmann::json;

constexpr std::string_view origin_refused_text = "Asal permintaan tidak diizinkan.";
constexpr std::string_view route_not_found_text = "Layanan cetak tidak ditemukan.";

// Holds references only, so it must not outlive the answer_agent_request call that builds it.
struct Context {
    const AgentRequestHead& head;
    const AgentWorkerCall& call_worker;

    // The value must be a JSON object, since setting a key on an array or a string throws. An
    // empty object comes out as {"ok":true}.
    AgentResponse ok(json value) const {
        value["ok"] = true;
        return agent_json_response(200, value, head.origin);
    }
    AgentResponse failure(int status, std::string_view text) const {
        return agent_json_response(status, json{{"error", text}, {"ok", false}}, head.origin);
    }
    AgentResponse not_ready() const { return failure(503, agent_not_ready_text); }

    // The reply when the worker answered with the expected kind, else none.
    template <typename Reply>
    std::optional<Reply> ask(PrintAgentRequestKind kind) const {
        std::optional<PrintAgentReply> reply = call_worker(std::move(kind));
        if (!reply) return std::nullopt;
        // A reply of another kind counts as no answer, so the caller reports not ready instead of
        // failing on the variant.
        if (Reply* typed = std::get_if<Reply>(&*reply)) return std::move(*typed);
        return std::nullopt;
    }
};

AgentResponse status_route(const Context& context) {
    auto reply = context.ask<reply::Status>(request::Status{});
    if (!reply) return context.not_ready();
    const ThermalStatus& status = reply->value;
    return agent_json_response(
        200,
        json{{"connected", status.connected},
             {"ok", true},
             {"printer", status.printer ? printer_to_json_value(*status.printer) : json(nullptr)}},
        context.head.origin);
}

AgentResponse printers_route(const Context& context) {
    auto reply = context.ask<reply::Printers>(request::ListPrinters{});
    if (!reply) return context.not_ready();
    if (auto* error = std::get_if<std::string>(&reply->value)) return context.failure(500, *error);
    json printers = json::array();
    for (const ThermalPrinter& printer : std::get<std::vector<ThermalPrinter>>(reply->value)) {
        printers.push_back(printer_to_json_value(printer));
    }
    return context.ok(json{{"printers", std::move(printers)}});
}

AgentResponse connect_route(const Context& context, std::string_view body) {
    std::optional<ConnectBody> parsed = parse_connect_body(body);
    // A body that does not parse and one without a printer id reach the worker alike, as a Connect
    // with no id.
    auto reply = context.ask<reply::Connected>(request::Connect{parsed ? std::move(parsed->printer_id) : std::nullopt});
    if (!reply) return context.not_ready();
    if (auto* error = std::get_if<std::string>(&reply->value)) return context.failure(409, *error);
    return context.ok(json{{"printer", printer_to_json_value(std::get<ThermalPrinter>(reply->value))}});
}

AgentResponse print_route(const Context& context, std::string_view body) {
    request::Print print;
    if (std::optional<PrintBody> parsed = parse_print_body(body)) {
        // Missing fields become empty text and empty bytes; the worker is asked either way.
        print.printer_id = std::move(parsed->printer_id).value_or("");
        print.data = std::move(parsed->data).value_or(std::vector<std::uint8_t>{});
    }
    auto reply = context.ask<reply::Done>(std::move(print));
    if (!reply) return context.not_ready();
    if (auto* error = std::get_if<std::string>(&reply->value)) return context.failure(409, *error);
    return context.ok(json::object());
}

AgentResponse disconnect_route(const Context& context) {
    auto reply = context.ask<reply::Done>(request::Disconnect{});
    // Only an error text the worker actually sent turns into 409.
    if (reply) {
        if (auto* error = std::get_if<std::string>(&reply->value)) return context.failure(409, *error);
    }
    // Releasing the printer counts as done even when the worker does not answer.
    return context.ok(json::object());
}

}  // namespace

// Must agree with the checks in answer_agent_request: the transport decides by this whether to
// read, and a POST it passes over would be routed with an empty body.
bool agent_reads_body(const AgentRequestHead& head, int port) {
    return head.method == "POST" && is_allowed_origin(head.origin) && is_allowed_host(head.host, port);
}

bool agent_answers_from_snapshot(const AgentRequestHead& head) {
    // Without a query, find gives npos and substr keeps the whole target; "/v1/status?x=1" is cut
    // to "/v1/status". Origin and Host are not looked at here, because a refused request gets its
    // 403 without asking the worker.
    return head.method == "GET" && head.target.substr(0, head.target.find('?')) == "/v1/status";
}

AgentResponse answer_agent_request(const AgentRequestHead& head, int port, const AgentBodySource& read_body,
                                   const AgentWorkerCall& call_worker) {
    const Context context{head, call_worker};
    // Comes before the preflight branch, so a refused origin gets 403 for OPTIONS too, and before
    // any body is read.
    if (!is_allowed_origin(head.origin) || !is_allowed_host(head.host, port)) {
        return context.failure(403, origin_refused_text);
    }
    if (head.method == "OPTIONS") return agent_preflight_response(head.origin);

    const std::string_view path = head.target.substr(0, head.target.find('?'));
    // Read before the path is matched, so a POST to an unknown path still takes its body before
    // the 404.
    const std::string body = head.method == "POST" ? read_body() : std::string();

    if (head.method == "GET") {
        if (path == "/v1/status") return status_route(context);
        if (path == "/v1/printers") return printers_route(context);
    } else if (head.method == "POST") {
        if (path == "/v1/connect") return connect_route(context, body);
        if (path == "/v1/print") return print_route(context, body);
        if (path == "/v1/disconnect") return disconnect_route(context);
    }
    // Also reached by a known path under the wrong method: GET /v1/print gives 404, not 405.
    return context.failure(404, route_not_found_text);
}

}  // namespace lumaro::print
