// The agent on the wire, as raw bytes: header values compared as sent, any method token by the
// routes' rules, no Range handling, the header set's order, the interim answer after the checks,
// and the deadlines that keep slow clients from stalling anyone.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "agent_test_support.hpp"

namespace lumaro::print::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view fallback = "http://localhost:4321";

struct WireCase {
    std::string name;
    std::vector<std::string> lines;  // after the request line; "{port}" is the agent's port
    std::string method = "GET";
    int status;
    std::string_view body;
    bool reaches_worker;
};

std::string with_port(std::string text, int port) {
    for (auto at = text.find("{port}"); at != std::string::npos; at = text.find("{port}")) {
        text.replace(at, 6, std::to_string(port));
    }
    return text;
}

class AgentWireTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(AgentWireTest, AnswersAsTheRulesSay) {
    RunningAgent agent;
    const WireCase& c = GetParam();
    std::string request = c.method + " /v1/status HTTP/1.1\r\n";
    for (const std::string& line : c.lines) request += with_port(line, agent.port()) + "\r\n";
    request += "\r\n";
    RawResponse response = round_trip(agent.port(), request);
    ASSERT_TRUE(response.complete);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(agent_headers(response), expected_headers(true, fallback));
    EXPECT_FALSE(response.header("Content-Range"));
    EXPECT_EQ(agent.worker().requests().size(), c.reaches_worker ? 1u : 0u);
}

const std::string host = "Host: 127.0.0.1:{port}";

INSTANTIATE_TEST_SUITE_P(
    Wire, AgentWireTest,
    ::testing::Values(
        WireCase{"empty_origin", {host, "Origin:"}, "GET", 403, refused_body, false},
        WireCase{"blank_origin", {host, "Origin:   "}, "GET", 403, refused_body, false},
        WireCase{
            "percent_encoded_origin", {host, "Origin: http%3A%2F%2Flocalhost%3A5173"}, "GET", 403, refused_body, false},
        WireCase{"percent_encoded_host", {"Host: 127.0.0.1%3A{port}"}, "GET", 403, refused_body, false},
        WireCase{"unknown_method", {host}, "FOO", 404, not_found_body, false},
        WireCase{"lower_case_method", {host}, "get", 404, not_found_body, false},
        WireCase{"single_range", {host, "Range: bytes=0-4"}, "GET", 200, status_body, true},
        WireCase{"multiple_ranges", {host, "Range: bytes=0-1,3-4"}, "GET", 200, status_body, true},
        WireCase{"invalid_range", {host, "Range: bytes=x-y"}, "GET", 200, status_body, true}),
    [](const auto& info) { return info.param.name; });

TEST(AgentWire, TheHeaderSetOpensTheAnswerInItsOrder) {
    RunningAgent agent;
    for (const auto& [method, json] : {std::pair{"GET", true}, std::pair{"OPTIONS", false}}) {
        RawResponse response = round_trip(
            agent.port(), http_request(agent.port(), method, "/v1/status", {"Origin: http://localhost:5173"}));
        ASSERT_TRUE(response.complete) << method;
        const HeaderList expected = expected_headers(json, "http://localhost:5173");
        ASSERT_GE(response.headers.size(), expected.size()) << method;
        // Each header of the set on its own line, right after the status line; framing follows.
        EXPECT_EQ(HeaderList(response.headers.begin(), response.headers.begin() + expected.size()), expected) << method;
    }
}

TEST(AgentWire, InterimAnswerOnlyAfterTheChecksPass) {
    RunningAgent agent;
    const std::string body = R"({"data":[5]})";
    const std::string length = "Content-Length: " + std::to_string(body.size());
    struct Case {
        std::string name;
        std::string request;
        int status;
    };
    const std::string port = std::to_string(agent.port());
    const std::vector<Case> refused{
        {"refused_host",
         "POST /v1/print HTTP/1.1\r\nHost: rebound.example:" + port + "\r\nExpect: 100-continue\r\n" + length +
             "\r\n\r\n",
         403},
        {"preflight", http_request(agent.port(), "OPTIONS", "/v1/print", {"Expect: 100-continue", length}), 204},
    };
    for (const Case& c : refused) {
        RawResponse response = round_trip(agent.port(), c.request);
        EXPECT_FALSE(response.saw_continue) << c.name;
        EXPECT_EQ(response.status, c.status) << c.name;
    }
    EXPECT_TRUE(agent.worker().requests().empty());

    // A POST that passed gets the interim answer before it sends its body, whatever the route.
    RawConnection connection(agent.port());
    connection.send(http_request(agent.port(), "POST", "/v1/status", {"Expect: 100-continue", length}));
    ASSERT_TRUE(connection.read_until("HTTP/1.1 100 Continue\r\n\r\n"));
    connection.send(body);
    RawResponse response = connection.finish();
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, not_found_body);
}

// Sends `bytes` one at a time, `pause` apart, until they run out or the agent closes.
std::future<void> trickle(RawConnection& connection, std::string bytes, std::chrono::milliseconds pause) {
    return std::async(std::launch::async, [&connection, bytes = std::move(bytes), pause] {
        for (char byte : bytes) {
            if (!connection.send(std::string_view(&byte, 1))) return;
            std::this_thread::sleep_for(pause);
        }
    });
}

TEST(AgentDeadlines, SlowClientsStallNoOneAndAreClosedUnanswered) {
    constexpr auto head_deadline = 1000ms;
    constexpr auto body_deadline = 1500ms;
    RunningAgent agent(usual_worker, 5s, false, [&](PrintAgentOptions& options) {
        options.head_deadline = head_deadline;
        options.body_deadline = body_deadline;
    });
    const std::string head = http_request(agent.port(), "GET", "/v1/status");
    std::vector<std::unique_ptr<RawConnection>> heads;
    std::vector<std::future<void>> senders;
    for (int i = 0; i < 4; ++i) {
        heads.push_back(std::make_unique<RawConnection>(agent.port()));
        senders.push_back(trickle(*heads.back(), head, 150ms));
    }
    RawConnection body(agent.port());
    ASSERT_TRUE(body.send(http_request(agent.port(), "POST", "/v1/print", {"Content-Length: 200"})));
    senders.push_back(trickle(body, std::string(200, ' '), 150ms));
    std::this_thread::sleep_for(300ms);

    // Nothing waits for the slow ones: no deadline and no worker wait lies before this answer.
    const auto asked = Clock::now();
    RawResponse fresh = round_trip(agent.port(), head);
    EXPECT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.body, status_body);
    EXPECT_LT(Clock::now() - asked, head_deadline + body_deadline);

    // Each slow connection is closed at its deadline, with no answer.
    for (auto& connection : heads) {
        const RawResponse closed = connection->finish();
        EXPECT_EQ(closed.status, 0);
    }
    EXPECT_EQ(body.finish().status, 0);
    EXPECT_LT(Clock::now() - asked, head_deadline + body_deadline + 2s);
    for (auto& sender : senders) sender.get();
    EXPECT_EQ(agent.worker().requests().size(), 1u);  // the fresh request alone
}

// A thousand local clients that each send a byte a second, far more than the agent keeps open,
// with deadlines long enough that waiting them out is no way to room: a whole request that comes
// after them is answered all the same, and none of theirs reaches the worker.
TEST(AgentDeadlines, ThousandTricklersDoNotKeepAWholeRequestWaiting) {
    constexpr int tricklers = 1000;
    RunningAgent agent(usual_worker, 5s, false, [](PrintAgentOptions& options) {
        options.head_deadline = 60s;
        options.body_deadline = 60s;
    });
    const std::string head = http_request(agent.port(), "GET", "/v1/status");
    const std::string post_head = http_request(agent.port(), "POST", "/v1/print", {"Content-Length: 200"});
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::vector<std::string> pending;
    for (int i = 0; i < tricklers; ++i) {
        connections.push_back(std::make_unique<RawConnection>(agent.port()));
        // One in ten has sent its whole head and trickles its body.
        if (i % 10 == 0) {
            ASSERT_TRUE(connections.back()->send(post_head));
            pending.emplace_back(200, ' ');
        } else {
            pending.push_back(head);
        }
    }
    std::atomic<bool> done{false};
    std::thread trickling([&] {
        for (std::size_t at = 0; !done && at < head.size(); ++at) {
            for (int i = 0; i < tricklers && !done; ++i) {
                if (at < pending[i].size()) (void)connections[i]->send(std::string_view(&pending[i][at], 1));
            }
            for (int tick = 0; tick < 10 && !done; ++tick) std::this_thread::sleep_for(100ms);
        }
    });
    std::this_thread::sleep_for(1500ms);

    RawResponse fresh = round_trip(agent.port(), head);
    EXPECT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.body, status_body);
    RawResponse print = round_trip(agent.port(), http_request(agent.port(), "POST", "/v1/print", {}, R"({"data":[1]})"));
    EXPECT_EQ(print.status, 200);
    done = true;
    trickling.join();
    EXPECT_EQ(agent.worker().requests().size(), 2u);
}

}  // namespace
}  // namespace lumaro::print::testing
