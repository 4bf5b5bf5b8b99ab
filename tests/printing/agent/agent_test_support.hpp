// A real agent on a free loopback port, a scripted worker behind a real request channel, and a
// raw HTTP client that shows headers in the order they were sent.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "printing/agent/http_agent.hpp"

namespace lumaro::print::testing {

inline constexpr std::string_view refused_body = R"({"error":"Asal permintaan tidak diizinkan.","ok":false})";
inline constexpr std::string_view not_found_body = R"({"error":"Layanan cetak tidak ditemukan.","ok":false})";
inline constexpr std::string_view not_ready_body = R"({"error":"Agen cetak belum siap.","ok":false})";
inline constexpr std::string_view status_body =
    R"({"connected":true,"ok":true,"printer":{"connection":"USB","id":"COM5","name":"Printer A"}})";

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RawResponse {
    bool complete = false;
    bool saw_continue = false;
    int status = 0;
    HeaderList headers;
    std::string body;

    std::optional<std::string> header(std::string_view name) const;
};

class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(std::string_view bytes);
    // Ends the sending half, as a client that closes after its last byte; the answer can still come.
    void stop_sending();
    // Reads until the text appears or the time runs out; true when it appeared.
    bool read_until(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads until the server closes (or five seconds pass) and parses what came.
    // Reads until the agent closes the connection or the limit passes.
    RawResponse finish(std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    int fd_ = -1;
    std::string received_;
};

RawResponse round_trip(int port, std::string_view request, std::chrono::milliseconds limit = std::chrono::seconds(5));

// The agent's own headers in the order they came, leaving out what the server adds for framing.
HeaderList agent_headers(const RawResponse& response);

// The header set in its order: with Content-Type for a JSON answer, without for a preflight.
HeaderList expected_headers(bool json, std::string_view allow_origin);

// "METHOD target HTTP/1.1" with Host 127.0.0.1:<port>, the extra header lines, and a body with
// its Content-Length when one is given.
std::string http_request(int port, std::string_view method, std::string_view target,
                         const std::vector<std::string>& extra_headers = {},
                         std::optional<std::string_view> body = std::nullopt);

// What the worker does with one request: answer (or drop the reply unanswered) after a delay.
struct WorkerStep {
    std::optional<PrintAgentReply> reply;
    std::chrono::milliseconds delay{0};
};
using WorkerScript = std::function<WorkerStep(const PrintAgentRequestKind&)>;

// Two printers, connected to the first; prints need data, connects need an id.
WorkerStep usual_worker(const PrintAgentRequestKind& kind);
ThermalPrinter first_printer();
ThermalPrinter second_printer();

// Answers on its own thread; a concurrent one answers each request on a thread of its own, so
// that only the agent can keep requests apart.
class FakeWorker {
public:
    FakeWorker(RequestReceiver receiver, WorkerScript script, bool concurrent = false);
    ~FakeWorker();  // joins once every sending end is gone

    void set_script(WorkerScript script);
    std::vector<PrintAgentRequestKind> requests() const;

private:
    void run(RequestReceiver receiver);
    void answer(PrintAgentRequest request);

    mutable std::mutex mutex_;
    WorkerScript script_;
    std::vector<PrintAgentRequestKind> requests_;
    bool concurrent_;
    std::vector<std::thread> answering_;
    std::thread thread_;
};

class RunningAgent {
public:
    using Adjust = std::function<void(PrintAgentOptions&)>;

    explicit RunningAgent(WorkerScript script = usual_worker,
                          std::chrono::milliseconds reply_wait = std::chrono::seconds(5),
                          bool concurrent_worker = false, const Adjust& adjust = {});
    ~RunningAgent();

    int port() const { return port_; }
    FakeWorker& worker() { return *worker_; }

private:
    std::optional<FakeWorker> worker_;
    std::optional<PrintAgentServer> server_;
    std::thread serving_;
    int port_ = 0;
};

}  // namespace lumaro::print::testing
