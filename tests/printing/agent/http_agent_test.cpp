/*
 * Drives the agent over real loopback connections and checks both sides of it: the answer a client
 * gets on the wire, and the requests the worker was handed. Most tests start a RunningAgent, put
 * its port into the request text, send it through round_trip or a RawConnection, and then compare
 * status, agent headers, body and worker().requests(). An empty request list is how they show that
 * a check came before any forwarding. Tests that build a PrintAgentServer by hand and serve with
 * it follow a fixed order: bind, serve on a second thread, wait for running(), then stop before
 * joining.
 */
#include "printing/agent/http_agent.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "agent_test_support.hpp"
#include "build_settings.hpp"
#include "printing/agent/agent_routes.hpp"
#include "printing/print_worker.hpp"
#include "printing/serial/serial_posix_port.hpp"
#include "support/pty_far_side.hpp"
#include "support/serial_trace.hpp"

namespace lumaro::print::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Gives a chunk size as chunked encoding writes it: lower-case hexadecimal without a prefix, so 38
// becomes "26". The buffer holds the 16 digits a 64-bit size can need, and the terminator.
std::string to_hex(std::size_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%zx", value);
    return text;
}

// Spaces after a JSON value are whitespace, so a body can grow to an exact size and still parse.
// Inside an open string they become part of that string instead. A text longer than the size would
// be cut, so callers pass shorter ones.
std::string padded_to(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

// --- Origin check ------------------------------------------------------------------------------

struct OriginCase {
    std::string name;
    // Complete header lines in sending order, so a case can vary the case of the name or repeat
    // the header. Empty means the request has no Origin at all.
    std::vector<std::string> origin_lines;
    int status;
    std::string allow_origin;
};

class AgentOriginTest : public ::testing::TestWithParam<OriginCase> {};

// Compares the whole header set in order for accepted and refused origins alike, since a page can
// read the refusal only if those headers are there too.
TEST_P(AgentOriginTest, AnswersOrRefusesBeforeAnythingElse) {
    RunningAgent agent;
    const OriginCase& c = GetParam();
    RawResponse response = round_trip(agent.port(), http_request(agent.port(), "GET", "/v1/status", c.origin_lines));
    ASSERT_TRUE(response.complete);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(agent_headers(response), expected_headers(true, c.allow_origin));
    if (c.status == 403) {
        EXPECT_EQ(response.body, refused_body);
        // A refusal has to come before forwarding: the same request with an accepted origin would
        // have put a status request in this list.
        EXPECT_TRUE(agent.worker().requests().empty());
    } else {
        EXPECT_EQ(response.body, status_body);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Origins, AgentOriginTest,
    ::testing::Values(OriginCase{"none", {}, 200, "http://localhost:4321"},
                      OriginCase{"dev_server", {"Origin: http://localhost:5173"}, 200, "http://localhost:5173"},
                      OriginCase{"bare_localhost", {"Origin: http://localhost"}, 200, "http://localhost"},
                      OriginCase{"web_view", {"Origin: lumaro-app://localhost"}, 200, "lumaro-app://localhost"},
                      OriginCase{"web_edition", {std::string("Origin: ") + build_settings::web_second_origin}, 200,
                                 build_settings::web_second_origin},
                      OriginCase{"header_name_case", {"oRIGIN: http://127.0.0.1:3000"}, 200, "http://127.0.0.1:3000"},
                      OriginCase{"first_of_two_counts", {"Origin: http://localhost:5173", "origin: https://evil.example"}, 200,
                                 "http://localhost:5173"},
                      OriginCase{"refused_first_of_two", {"origin: https://evil.example", "Origin: http://localhost:5173"}, 403,
                                 "http://localhost:4321"},
                      OriginCase{"suffix_trick", {"Origin: http://localhostx"}, 403, "http://localhost:4321"},
                      OriginCase{"https_localhost", {"Origin: https://localhost"}, 403, "http://localhost:4321"},
                      OriginCase{"upper_case", {"Origin: http://LOCALHOST"}, 403, "http://localhost:4321"},
                      OriginCase{"null", {"Origin: null"}, 403, "http://localhost:4321"}),
    [](const auto& info) { return info.param.name; });

TEST(AgentPreflight, AnswersEveryPathWithoutTheWorker) {
    RunningAgent agent;
    // The second target is no route and would be a 404 for a GET, so its 204 shows that a
    // preflight is answered before the path is looked at.
    for (std::string_view target : {"/v1/print", "/anything?x=1"}) {
        RawResponse response = round_trip(
            agent.port(), http_request(agent.port(), "OPTIONS", target,
                                       {"Origin: http://localhost:5173", "Access-Control-Request-Method: POST",
                                        "Access-Control-Request-Private-Network: true"}));
        ASSERT_TRUE(response.complete) << target;
        EXPECT_EQ(response.status, 204);
        // The false asks for the set without Content-Type, because a 204 has no JSON body to
        // describe.
        EXPECT_EQ(agent_headers(response), expected_headers(false, "http://localhost:5173"));
        EXPECT_EQ(response.body, "");
    }
    EXPECT_TRUE(agent.worker().requests().empty());
}

// The origin check comes before the preflight answer, so a refused OPTIONS gets 403 with a JSON
// body and the JSON header set, not an empty 204.
TEST(AgentPreflight, RefusedOriginGetsTheJsonRefusal) {
    RunningAgent agent;
    RawResponse response =
        round_trip(agent.port(), http_request(agent.port(), "OPTIONS", "/v1/print", {"Origin: https://evil.example"}));
    EXPECT_EQ(response.status, 403);
    EXPECT_EQ(agent_headers(response), expected_headers(true, "http://localhost:4321"));
    EXPECT_EQ(response.body, refused_body);
}

// --- Host rule ---------------------------------------------------------------------------------

TEST(AgentHostRule, AnswersOnlyTheLoopbackHostNamesOfItsPort) {
    RunningAgent agent;
    const std::string port = std::to_string(agent.port());
    struct Case {
        // nullopt leaves the Host line out of the request, which is a different case from a Host
        // with an empty value.
        std::optional<std::string> host;
        int status;
    };
    // The name is compared without regard to case, unlike an origin, and the port has to be
    // present and equal to the agent's own. That is why "localhost" alone and the neighbouring
    // port are both refused.
    const std::vector<Case> cases{
        {"127.0.0.1:" + port, 200},       {"LOCALHOST:" + port, 200},
        {std::nullopt, 403},              {"rebound.example:" + port, 403},
        {"localhost", 403},               {"localhost:" + std::to_string(agent.port() + 1), 403},
    };
    for (const Case& c : cases) {
        // Written out by hand because http_request adds a valid Host line of its own, which would
        // hide the one under test.
        std::string request = "GET /v1/status HTTP/1.1\r\n";
        if (c.host) request += "Host: " + *c.host + "\r\n";
        request += "\r\n";
        RawResponse response = round_trip(agent.port(), request);
        EXPECT_EQ(response.status, c.status) << c.host.value_or("<none>");
        if (c.status == 403) {
            EXPECT_EQ(response.body, refused_body);
        }
    }
    // A refused Host never reaches the worker, not even for a preflight or a print.
    const std::size_t seen = agent.worker().requests().size();
    // The body is exactly the 12 bytes that Content-Length declares, so the 403 can only come from
    // the Host and not from a body that is incomplete.
    for (std::string method : {"OPTIONS", "POST"}) {
        RawResponse response = round_trip(agent.port(), method + " /v1/print HTTP/1.1\r\nHost: rebound.example:" + port +
                                                          "\r\nContent-Length: 12\r\n\r\n{\"data\":[1]}");
        EXPECT_EQ(response.status, 403) << method;
    }
    // Compared with the count taken before the loop, since the accepted Host cases above have
    // already left status requests in the list.
    EXPECT_EQ(agent.worker().requests().size(), seen);
}

// --- Routes ------------------------------------------------------------------------------------

struct RouteCase {
    std::string name;
    std::string method;
    std::string target;
    // nullopt sends neither a body nor a Content-Length, while an empty string sends a declared
    // body of no bytes.
    std::optional<std::string> body;
    int status;
    // Not compared for HEAD, where the case leaves it empty.
    std::string response_body;
    std::optional<PrintAgentRequestKind> forwarded;  // none: the worker must not be asked
};

class AgentRouteTest : public ::testing::TestWithParam<RouteCase> {};

// Checks each case at both ends: the client's answer, and the request the worker received after
// parsing. A body that cannot be used shows up at the second end as a request with empty fields.
TEST_P(AgentRouteTest, AnswersWithTheRoutesStatusAndJson) {
    RunningAgent agent;
    const RouteCase& c = GetParam();
    RawResponse response = round_trip(agent.port(), http_request(agent.port(), c.method, c.target, {}, c.body));
    // HTTP sends no body in answer to HEAD, though the headers may still declare a length, so
    // completeness is not demanded there.
    ASSERT_TRUE(response.complete || c.method == "HEAD");
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(agent_headers(response), expected_headers(true, "http://localhost:4321"));
    if (c.method != "HEAD") {
        EXPECT_EQ(response.body, c.response_body);
    }
    const auto requests = agent.worker().requests();
    if (c.forwarded) {
        ASSERT_EQ(requests.size(), 1u);
        // The variant index tells the kinds apart. Print and Connect carry fields, which are
        // compared below; the other kinds used here are matched by kind alone.
        EXPECT_EQ(requests[0].index(), c.forwarded->index());
        if (auto* print = std::get_if<request::Print>(&requests[0])) {
            const auto& expected = std::get<request::Print>(*c.forwarded);
            EXPECT_EQ(print->printer_id, expected.printer_id);
            EXPECT_EQ(print->data, expected.data);
        }
        if (auto* connect = std::get_if<request::Connect>(&requests[0])) {
            EXPECT_EQ(connect->printer_id, std::get<request::Connect>(*c.forwarded).printer_id);
        }
    } else {
        EXPECT_TRUE(requests.empty());
    }
}

const std::string connect_ok = R"({"ok":true,"printer":{"connection":"USB","id":"COM7","name":"Printer A"}})";
// This text and invalid_receipt belong to requests that do reach the worker: the cases that expect
// them also expect an empty Connect or Print to be forwarded.
const std::string choose_first =
    R"({"error":"Pilih printer di Pengaturan → Printer struk terlebih dahulu.","ok":false})";
const std::string invalid_receipt = R"({"error":"Isi struk tidak valid.","ok":false})";

// nested(2) is "[[]]": balanced arrays, one inside the other, with nothing in the innermost.
std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Paths match exactly and case counts, while a query is ignored. A body that cannot be used is not
// refused by the agent: it is forwarded as an empty request and the worker's 409 comes back. One
// bad part empties all of it, so 256 in data also loses the printer id "COM5". The depth cases
// mark the limit: the outer object counts as one level, so nested(126) makes 127 and is read, and
// nested(127) makes 128 and is not.
INSTANTIATE_TEST_SUITE_P(
    Routes, AgentRouteTest,
    ::testing::Values(
        RouteCase{"status", "GET", "/v1/status", {}, 200, std::string(status_body), request::Status{}},
        RouteCase{"status_with_query", "GET", "/v1/status?t=1&x=/v1/print", {}, 200, std::string(status_body), request::Status{}},
        RouteCase{"status_trailing_slash", "GET", "/v1/status/", {}, 404, std::string(not_found_body), {}},
        RouteCase{"status_head", "HEAD", "/v1/status", {}, 404, "", {}},
        RouteCase{"status_post", "POST", "/v1/status", "", 404, std::string(not_found_body), {}},
        RouteCase{"status_encoded", "GET", "/v1/%73tatus", {}, 404, std::string(not_found_body), {}},
        RouteCase{"status_upper_case", "GET", "/V1/STATUS", {}, 404, std::string(not_found_body), {}},
        RouteCase{"unknown_path", "GET", "/", {}, 404, std::string(not_found_body), {}},
        RouteCase{"put_print", "PUT", "/v1/print", "{}", 404, std::string(not_found_body), {}},
        RouteCase{"get_print", "GET", "/v1/print", {}, 404, std::string(not_found_body), {}},
        RouteCase{"printers", "GET", "/v1/printers", {}, 200,
                  R"({"ok":true,"printers":[{"connection":"USB","id":"COM5","name":"Printer A"},)"
                  R"({"connection":"Bluetooth","id":"COM7","name":"Printer B"}]})",
                  request::ListPrinters{}},
        RouteCase{"connect_object", "POST", "/v1/connect", R"({"printerId":"COM7"})", 200, connect_ok,
                  request::Connect{"COM7"}},
        RouteCase{"connect_array_with_query", "POST", "/v1/connect?x", R"(["COM7"])", 200, connect_ok, request::Connect{"COM7"}},
        RouteCase{"connect_empty_body", "POST", "/v1/connect", "", 409, choose_first, request::Connect{}},
        RouteCase{"connect_null_id", "POST", "/v1/connect", R"({"printerId":null})", 409, choose_first, request::Connect{}},
        RouteCase{"connect_repeated_key", "POST", "/v1/connect", R"({"printerId":"COM7","printerId":"COM5"})", 409,
                  choose_first, request::Connect{}},
        RouteCase{"connect_wrong_type", "POST", "/v1/connect", R"({"printerId":7})", 409, choose_first, request::Connect{}},
        RouteCase{"connect_depth_127", "POST", "/v1/connect", R"({"printerId":"COM7","x":)" + nested(126) + "}", 200,
                  connect_ok, request::Connect{"COM7"}},
        RouteCase{"connect_depth_128", "POST", "/v1/connect", R"({"printerId":"COM7","x":)" + nested(127) + "}", 409,
                  choose_first, request::Connect{}},
        RouteCase{"print_only_data", "POST", "/v1/print", R"({"data":[27,64]})", 200, R"({"ok":true})",
                  request::Print{"", Bytes{27, 64}}},
        RouteCase{"print_array_form", "POST", "/v1/print", R"(["COM5",[10]])", 200, R"({"ok":true})",
                  request::Print{"COM5", Bytes{10}}},
        RouteCase{"print_extra_keys", "POST", "/v1/print", R"({"copies":2,"data":[1],"printerId":null})", 200,
                  R"({"ok":true})", request::Print{"", Bytes{1}}},
        RouteCase{"print_not_json", "POST", "/v1/print", "data=1,2", 409, invalid_receipt, request::Print{}},
        RouteCase{"print_byte_out_of_range", "POST", "/v1/print", R"({"printerId":"COM5","data":[1,256]})", 409,
                  invalid_receipt, request::Print{}},
        RouteCase{"print_repeated_key", "POST", "/v1/print", R"({"data":[1],"data":[2]})", 409, invalid_receipt,
                  request::Print{}},
        RouteCase{"disconnect_ignores_body", "POST", "/v1/disconnect", "not json", 200, R"({"ok":true})",
                  request::Disconnect{}}),
    [](const auto& info) { return info.param.name; });

// With neither a length nor chunked encoding the request ends at its head. An agent that waited
// for body bytes would hang here, since the client expects its answer first.
TEST(AgentRoutes, PostWithoutContentLengthHasAnEmptyBody) {
    RunningAgent agent;
    RawResponse response = round_trip(agent.port(), "POST /v1/connect HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                      std::to_string(agent.port()) + "\r\n\r\n");
    EXPECT_EQ(response.status, 409);
    EXPECT_EQ(response.body, choose_first);
}

// The chunks of 5 and 7 bytes split the key itself, "{"dat" and "a":[3]}", so the body parses only
// if the pieces are joined before the JSON is read.
TEST(AgentRoutes, ChunkedBodyIsRead) {
    RunningAgent agent;
    RawResponse response = round_trip(agent.port(), "POST /v1/print HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                      std::to_string(agent.port()) +
                                                      "\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"dat\r\n"
                                                      "7\r\na\":[3]}\r\n0\r\n\r\n");
    EXPECT_EQ(response.status, 200);
    const auto requests = agent.worker().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::get<request::Print>(requests[0]).data, Bytes{3});
}

// --- Body limit --------------------------------------------------------------------------------

TEST(AgentBodyLimit, LongerBodiesAreCutAtTheLimit) {
    struct Case {
        std::string name;
        std::string body;
        // The data the worker must see. Empty stands for a body that could not be used, and the
        // loop below derives the expected 409 from it.
        Bytes forwarded;
    };
    // Each body is placed against agent_body_limit. In the first, the 14 trailing bytes would
    // spoil the JSON if they were read. In the second, the "x" is the last byte inside the limit,
    // so it is read and does spoil it. In the third, the padding lies inside an open string and
    // runs ten bytes past the limit, so the closing quote and brace are cut off.
    const std::vector<Case> cases{
        // The value ends right at the limit: what lies beyond is never read.
        {"value_then_padding_to_the_limit", padded_to(R"({"data":[7]})", agent_body_limit) + "trailing bytes", Bytes{7}},
        {"garbage_inside_the_limit", padded_to(R"({"data":[7]})", agent_body_limit - 1) + "x", Bytes{}},
        {"value_unfinished_at_the_limit", padded_to(R"({"data":[7],"x":")", agent_body_limit + 10) + "\"}", Bytes{}},
    };
    RunningAgent agent;
    for (const Case& c : cases) {
        RawResponse response = round_trip(agent.port(), http_request(agent.port(), "POST", "/v1/print", {}, c.body));
        EXPECT_EQ(response.status, c.forwarded.empty() ? 409 : 200) << c.name;
    }
    const auto requests = agent.worker().requests();
    // An assertion that ends the test, because the loop below indexes both lists together. They
    // line up because each round trip finishes before the next one starts.
    ASSERT_EQ(requests.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(std::get<request::Print>(requests[i]).data, cases[i].forwarded) << cases[i].name;
    }
}

// A body that ends before its declared length is no request: a print cut short by a dropped
// connection would come out as half a receipt, or as a whole one the client thinks failed.
TEST(AgentBodyLimit, BodyCutShortIsDiscardedUnanswered) {
    // 38 bytes of valid JSON that is complete in itself, so only the framing can tell the agent
    // that something is missing. Parsing alone would accept it and print.
    const std::string body = R"({"data":[27,64,72,105,10,10,10,10,29]})";
    struct Case {
        std::string name;
        // The framing headers are given by hand, because http_request would otherwise declare the
        // true length of the body.
        std::vector<std::string> headers;
        std::string sent;
    };
    // Every case sends all 38 bytes. The first two promise more, 5000 and 39. The chunked one
    // sends the chunk "26" in full but leaves out the zero-size chunk that marks the end.
    const std::vector<Case> cases{
        {"declared_length_longer", {"Content-Length: 5000"}, body},
        {"one_byte_short", {"Content-Length: " + std::to_string(body.size() + 1)}, body},
        {"chunked_without_its_last_chunk",
         {"Transfer-Encoding: chunked"},
         to_hex(body.size()) + "\r\n" + body + "\r\n"},
    };
    RunningAgent agent;
    for (const Case& c : cases) {
        RawConnection connection(agent.port());
        ASSERT_TRUE(connection.send(http_request(agent.port(), "POST", "/v1/print", c.headers) + c.sent)) << c.name;
        // Closing only the sending half shows the agent the end of the data while this client can
        // still read, so an answer, if one were sent, would be seen.
        connection.stop_sending();
        const RawResponse response = connection.finish();
        // Status 0 is the default of RawResponse and stands for no final answer having been read.
        EXPECT_EQ(response.status, 0) << c.name;
    }
    EXPECT_TRUE(agent.worker().requests().empty());
    // The whole body on a connection closed right after it is still a request.
    RawConnection whole(agent.port());
    // The counterpart of the cases above: the same bytes and the same early close, but a true
    // length. It shows that the close alone is no reason to discard a request.
    ASSERT_TRUE(whole.send(http_request(agent.port(), "POST", "/v1/print", {}, body)));
    whole.stop_sending();
    EXPECT_EQ(whole.finish().status, 200);
    EXPECT_EQ(agent.worker().requests().size(), 1u);
}

// --- 100 (Continue) ----------------------------------------------------------------------------

TEST(AgentContinue, InterimAnswerOnlyWhenTheBodyWillBeRead) {
    RunningAgent agent;
    const std::string body = R"({"data":[5]})";
    {
        RawConnection connection(agent.port());
        // Only the head goes out here. The body waits for the interim answer, so an agent that
        // read the body first would leave both sides waiting until the time limit.
        connection.send(http_request(agent.port(), "POST", "/v1/print",
                                     {"Expect: 100-continue", "Content-Length: " + std::to_string(body.size())}));
        ASSERT_TRUE(connection.read_until("HTTP/1.1 100 Continue\r\n\r\n"));
        connection.send(body);
        RawResponse response = connection.finish();
        EXPECT_TRUE(response.saw_continue);
        EXPECT_EQ(response.status, 200);
    }
    {
        // The body is declared but never sent, so the 403 has to come from the head alone. An
        // interim answer here would invite the client to send a print that is going to be refused.
        RawResponse response = round_trip(
            agent.port(), http_request(agent.port(), "POST", "/v1/print",
                                       {"Origin: https://evil.example", "Expect: 100-continue",
                                        "Content-Length: " + std::to_string(body.size())}));
        EXPECT_FALSE(response.saw_continue);
        EXPECT_EQ(response.status, 403);
        EXPECT_EQ(response.body, refused_body);
    }
    {
        // A GET without a body has nothing to wait for, so the Expect header changes nothing and
        // the status answer comes directly.
        RawResponse response =
            round_trip(agent.port(), http_request(agent.port(), "GET", "/v1/status", {"Expect: 100-continue"}));
        EXPECT_FALSE(response.saw_continue);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, status_body);
    }
    const auto requests = agent.worker().requests();
    // The print and the status request; the refused print between them is missing from the list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::get<request::Print>(requests[0]).data, Bytes{5});
}

// --- Worker failures ---------------------------------------------------------------------------

TEST(AgentWorkerFailures, ErrorTextsComeThroughWithTheirStatus) {
    // Every reply has the kind that fits its request but holds an error text instead of a result.
    // Print and disconnect share reply::Done, so they share its text.
    RunningAgent agent([](const PrintAgentRequestKind& kind) -> WorkerStep {
        if (std::holds_alternative<request::ListPrinters>(kind)) return {reply::Printers{std::string("Gagal membaca port.")}};
        if (std::holds_alternative<request::Connect>(kind)) return {reply::Connected{std::string("Printer sibuk.")}};
        return {reply::Done{std::string("Gagal menulis.")}};
    });
    struct Case {
        std::string method, target;
        int status;
        std::string body;
    };
    // A failed listing is a 500, while a failed action is a 409. Disconnect passes on an error
    // that the worker reports, unlike the case where the worker gives no usable reply at all,
    // which AgentNoAnswerTest expects to be a 200.
    for (const Case& c : std::vector<Case>{
             {"GET", "/v1/printers", 500, R"({"error":"Gagal membaca port.","ok":false})"},
             {"POST", "/v1/connect", 409, R"({"error":"Printer sibuk.","ok":false})"},
             {"POST", "/v1/print", 409, R"({"error":"Gagal menulis.","ok":false})"},
             {"POST", "/v1/disconnect", 409, R"({"error":"Gagal menulis.","ok":false})"}}) {
        RawResponse response = round_trip(agent.port(), http_request(agent.port(), c.method, c.target, {}, ""));
        EXPECT_EQ(response.status, c.status) << c.target;
        EXPECT_EQ(response.body, c.body) << c.target;
    }
}

struct NoAnswerCase {
    std::string name;
    WorkerScript script;
};

class AgentNoAnswerTest : public ::testing::TestWithParam<NoAnswerCase> {};

TEST_P(AgentNoAnswerTest, AnswersNotReadyExceptDisconnect) {
    // The agent waits 200 ms for a reply, half of the 400 ms that the late script takes, so that
    // script misses the wait by a wide margin.
    RunningAgent agent(GetParam().script, 200ms);
    for (std::string target : {"/v1/status", "/v1/printers", "/v1/connect", "/v1/print", "/v1/disconnect"}) {
        const bool get = target == "/v1/status" || target == "/v1/printers";
        // Each route is asked with its own method; with the wrong one the answer would be a 404
        // and the worker would not be involved.
        RawResponse response = round_trip(agent.port(), http_request(agent.port(), get ? "GET" : "POST", target, {},
                                                                   get ? std::nullopt : std::optional<std::string_view>("")));
        ASSERT_TRUE(response.complete) << target;
        // Disconnect reports success even when no usable reply came, while the other routes answer
        // 503.
        if (target == "/v1/disconnect") {
            EXPECT_EQ(response.status, 200);
            EXPECT_EQ(response.body, R"({"ok":true})");
        } else {
            EXPECT_EQ(response.status, 503) << target;
            EXPECT_EQ(response.body, not_ready_body) << target;
            EXPECT_EQ(agent_headers(response), expected_headers(true, "http://localhost:4321"));
        }
    }
}

// Three ways to have no usable reply: the right one after the wait has ended, none at all because
// a default WorkerStep holds no reply, and one that arrives in time but belongs to another kind of
// request.
INSTANTIATE_TEST_SUITE_P(
    Replies, AgentNoAnswerTest,
    ::testing::Values(
        NoAnswerCase{"too_late", [](const PrintAgentRequestKind& kind) { return WorkerStep{usual_worker(kind).reply, 400ms}; }},
        NoAnswerCase{"dropped_unanswered", [](const PrintAgentRequestKind&) { return WorkerStep{}; }},
        NoAnswerCase{"wrong_kind", [](const PrintAgentRequestKind& kind) {
                         // A status reply would be the right kind for a status request, so that
                         // one gets Done instead and the mismatch holds for every route.
                         if (std::holds_alternative<request::Status>(kind)) return WorkerStep{reply::Done{Done{}}};
                         return WorkerStep{reply::Status{ThermalStatus{true, false, std::nullopt}}};
                     }}),
    [](const auto& info) { return info.param.name; });

TEST(AgentWorkerFailures, WorkerGoneAnswersNotReady) {
    // Moving the receiver into the inner block destroys it at the closing brace, so the sending
    // end is still there but nothing can take a request from it any more.
    RequestChannel channel = make_print_request_channel();
    { RequestReceiver gone = std::move(channel.receiver); }
    PrintAgentOptions options;
    // Port 0 lets the system choose a free port. bind() returns the chosen one, which is the port
    // the request has to use.
    options.port = 0;
    PrintAgentServer server(options, channel.sender);
    const std::optional<int> port = server.bind();
    ASSERT_TRUE(port);
    std::thread serving([&] { server.serve(); });
    // serve() occupies its own thread, so the test polls until it is running, for at most 500
    // times 10 ms, or five seconds.
    for (int i = 0; i < 500 && !server.running(); ++i) std::this_thread::sleep_for(10ms);
    RawResponse response = round_trip(*port, http_request(*port, "GET", "/v1/status"));
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, not_ready_body);
    // stop() has to come before the join, because the thread ends only when serve() returns.
    server.stop();
    serving.join();
}

// --- Serving order -----------------------------------------------------------------------------

TEST(AgentOrder, OneRequestAtATimeWhileOtherHeadsAreRead) {
    // Set from inside the worker script when the print arrives, so the test can wait for that
    // moment instead of guessing with a sleep.
    std::promise<void> print_started;
    auto started = print_started.get_future();
    std::atomic<int> outstanding{0};
    std::atomic<int> most_outstanding{0};
    RunningAgent agent(
        [&](const PrintAgentRequestKind& kind) {
            const int now = ++outstanding;
            // Raises the maximum without a lock. A failed exchange loads the current maximum into
            // seen and the test runs again, so the loop ends once this thread has stored its value
            // or another has stored one at least as high. With now at 2 and a maximum of 1, it
            // stores 2; with now at 1, it stores nothing.
            for (int seen = most_outstanding.load(); now > seen && !most_outstanding.compare_exchange_weak(seen, now);) {
            }
            const bool print = std::holds_alternative<request::Print>(kind);
            // A promise can be set only once, so this script allows a single print.
            if (print) print_started.set_value();
            // The print stays open for 300 ms so that the four status requests arrive while it is
            // outstanding. The 20 ms give two overlapping status requests time to be counted
            // together.
            std::this_thread::sleep_for(print ? 300ms : 20ms);
            // Lowered before the reply is handed back. Otherwise the agent could send the next
            // request while this one was still counted, and a correct agent would seem to have two
            // outstanding.
            --outstanding;
            return usual_worker(kind);
        },
        5s, true);
    // A client that never finishes its head must not hold up the others.
    RawConnection stalled(agent.port());
    // Stops in the middle of the Host value and stays open for the rest of the test, because the
    // connection lives until the end of the scope.
    stalled.send("GET /v1/status HTTP/1.1\r\nHost: 127.0.0.1:");

    auto slow_print = std::async(std::launch::async, [&] {
        return round_trip(agent.port(), http_request(agent.port(), "POST", "/v1/print", {}, R"({"data":[1]})"));
    });
    // The status requests may start only once the worker holds the print. This also fixes the
    // print as the first entry in the recorded list.
    ASSERT_EQ(started.wait_for(5s), std::future_status::ready);
    std::vector<std::future<RawResponse>> statuses;
    for (int i = 0; i < 4; ++i) {
        statuses.push_back(std::async(std::launch::async, [&] {
            return round_trip(agent.port(), http_request(agent.port(), "GET", "/v1/status"));
        }));
    }
    EXPECT_EQ(slow_print.get().status, 200);
    for (auto& status : statuses) EXPECT_EQ(status.get().status, 200);
    // The worker would have accepted overlapping requests, so a maximum of 1 shows that the agent
    // waited for each reply before it sent the next request.
    EXPECT_EQ(most_outstanding.load(), 1);
    const auto requests = agent.worker().requests();
    // One print and four status requests. The client with the unfinished head adds nothing.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<request::Print>(requests[0]));
}

// --- Status and the real worker ---------------------------------------------------------------

// The page probes status with a 250 ms limit and takes a failure for a missing agent, so the
// answer must come from the worker's published state at once, also while a print holds the
// worker, and must still follow the worker: connected after a connect, not after a disconnect.
TEST(AgentStatus, AnswersAtOnceWhileARealPrintRunsOnAPseudoTerminal) {
    PtyFarSide far;
    TracingBackend backend{std::make_shared<Trace>(), open_posix_serial_port};
    // The listing is replaced by a single USB entry whose path is the pseudo-terminal's, so a
    // connect by that path opens a real device file through open_posix_serial_port.
    backend.ports = std::vector<PortEntry>{usb_port(far.path(), "POS-58")};
    PrintWorker worker{backend};
    RequestChannel channel = make_print_request_channel();
    // The thread takes the receiver and the server below takes the sender. Both are moved, so no
    // end stays behind in channel to keep the worker's loop alive at the end.
    std::thread working([&] { serve_print_requests(std::move(channel.receiver), worker); });
    // Optional so that the server can be destroyed before the end of the scope, which the shutdown
    // below depends on.
    std::optional<PrintAgentServer> server;
    server.emplace(PrintAgentOptions{.port = 0}, std::move(channel.sender));
    const std::optional<int> port = server->bind();
    ASSERT_TRUE(port);
    std::thread serving([&] { server->serve(); });
    for (int i = 0; i < 500 && !server->running(); ++i) std::this_thread::sleep_for(10ms);

    // Asks over the wire and not the worker directly, so each call also shows that the agent is
    // answering at that moment.
    auto status = [&] {
        const RawResponse response = round_trip(*port, http_request(*port, "GET", "/v1/status"));
        EXPECT_EQ(response.status, 200);
        return nlohmann::json::parse(response.body).at("connected").get<bool>();
    };
    EXPECT_FALSE(status());
    const std::string connect = R"({"printerId":")" + far.path() + R"("})";
    EXPECT_EQ(round_trip(*port, http_request(*port, "POST", "/v1/connect", {}, connect)).status, 200);
    EXPECT_TRUE(status());

    // 30 KB go out in 64-byte pieces 8 ms apart: close to four seconds of printing.
    constexpr std::size_t print_bytes = 30 * 1024;
    std::string body = R"({"printerId":")" + far.path() + R"(","data":[1)";
    // The array already holds one value, so counting from 1 gives exactly 30720 bytes of data.
    for (std::size_t i = 1; i < print_bytes; ++i) body += ",1";
    body += "]}";
    // Its answer may take longer than the usual limit on a loaded machine.
    auto printing = std::async(std::launch::async, [&] {
        return round_trip(*port, http_request(*port, "POST", "/v1/print", {}, body), 30s);
    });
    // Waits until the first bytes are out, so the status calls that follow are made during the
    // print and not before it began.
    ASSERT_TRUE(far.wait_for(1024));
    // Each answer comes while the print still runs: one that waited behind it would come only after
    // every byte went out.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(status());
        // A wait of zero only looks: timeout means that the answer to the print has not arrived
        // yet.
        EXPECT_EQ(printing.wait_for(0s), std::future_status::timeout) << "status waited behind the print";
        EXPECT_LT(far.received().size(), print_bytes) << "status waited behind the print";
    }
    EXPECT_EQ(printing.get().status, 200);
    ASSERT_TRUE(far.wait_for(print_bytes));

    EXPECT_EQ(round_trip(*port, http_request(*port, "POST", "/v1/disconnect")).status, 200);
    EXPECT_FALSE(status());

    // Each step releases the next one: stop() lets serve() return, the join makes sure that no
    // thread still uses the server, and destroying the server drops its sender. Joining the worker
    // thread before that would wait forever.
    server->stop();
    serving.join();
    server.reset();  // the last sending end: the worker ends
    working.join();
}

// --- Binding -----------------------------------------------------------------------------------

TEST(AgentBinding, ATakenPortEndsTheAgentAtOnceAndSaysSo) {
    RunningAgent agent;
    RequestChannel channel = make_print_request_channel();
    PrintAgentOptions options;
    // The running agent already listens on this port, so the second bind has to fail, whatever
    // else is in use on the machine.
    options.port = agent.port();
    PrintAgentServer second(options, channel.sender);
    EXPECT_FALSE(second.bind());
    const std::string where = "127.0.0.1:" + std::to_string(agent.port());
    // Only the beginning is compared, because the reason after the colon comes from the system.
    EXPECT_TRUE(second.bind_failure().starts_with("cannot listen on " + where + ": ")) << second.bind_failure();
    // serve_print_agent returns instead of serving, with one line that a bind failure is never silent.
    std::vector<std::string> lines;
    // Called on the test's own thread: had it begun to serve, the call would not return and the
    // test would hang here.
    serve_print_agent(options, channel.sender, [&](const std::string& line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("print agent unavailable: cannot listen on " + where)) << lines[0];
}

// --- Descriptors -------------------------------------------------------------------------------

// This process's descriptors whose local end is the agent's port (its listening socket and the
// connections it accepted), with whether each is closed when a child process starts.
std::vector<bool> agent_descriptors_close_on_exec(int port) {
    std::vector<bool> found;
    // Linux lists every open descriptor of the process here, including files, pipes and the
    // directory being read, so the entries have to be filtered.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in local{};
        socklen_t size = sizeof(local);
        // getsockname fails for anything that is not a socket, which drops those entries. Sockets
        // of other families are dropped by the family field.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET) continue;
        // The test client lives in the same process, but its end of a connection has the agent's
        // port as the remote one, so comparing the local port leaves it out.
        if (ntohs(local.sin_port) != port) continue;
        found.push_back((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return found;
}

TEST(AgentDescriptors, ListeningAndAcceptedSocketsAreNotInherited) {
    RunningAgent agent;
    RawConnection connection(agent.port());
    ASSERT_TRUE(connection.send("GET /v1/status HTTP/1.1\r\n"));  // the head stays open: the connection is held
    std::vector<bool> found;
    // The agent accepts on its own thread at its own time, so the scan is repeated for up to 200
    // times 10 ms, about two seconds, and stops as soon as both sockets appear.
    for (int tries = 0; tries < 200 && found.size() < 2; ++tries) {
        std::this_thread::sleep_for(10ms);
        found = agent_descriptors_close_on_exec(agent.port());
    }
    // Exactly two, so the check below cannot pass because a socket was missed.
    ASSERT_EQ(found.size(), 2U) << "the listening socket and the accepted connection";
    EXPECT_EQ(found, std::vector<bool>({true, true}));
}

}  // namespace
}  // namespace lumaro::print::testing
