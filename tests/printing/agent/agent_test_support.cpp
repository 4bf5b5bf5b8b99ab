/*
 * Sets up a live print agent on a loopback port and talks to it over plain sockets, so that tests
 * see its bytes unaltered. RunningAgent joins a request channel's two ends: the server sends
 * requests in, and a FakeWorker takes them out, records them and answers by a script. On the
 * client side, a RawConnection gathers all it receives in one buffer, which is parsed into a
 * RawResponse when the exchange ends. Teardown order matters, because the worker's loop ends only
 * once the server has let go of its sending end.
 */
#include "agent_test_support.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lumaro::print::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char can hold for bytes above 127.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Returns what could be read rather than failing: with no blank line after the head, status stays
// 0 and complete stays false. That is how a connection closed without an answer looks to a test.
RawResponse parse_response(std::string text, bool closed) {
    RawResponse response;
    constexpr std::string_view interim = "HTTP/1.1 100 Continue\r\n\r\n";
    // Interim answers must go first, since the search below would otherwise take their blank line
    // for the end of the real head.
    while (text.starts_with(interim)) {
        response.saw_continue = true;
        text.erase(0, interim.size());
    }
    const std::size_t head_end = text.find("\r\n\r\n");
    if (head_end == std::string::npos) return response;
    const std::string head = text.substr(0, head_end);
    response.body = text.substr(head_end + 4);
    std::size_t line_end = head.find("\r\n");
    const std::string status_line = head.substr(0, line_end);
    // "HTTP/1.1 " takes nine characters, so in "HTTP/1.1 403 Forbidden" the code is the three from
    // index 9, and 12 is the shortest line that holds it.
    if (status_line.size() >= 12) response.status = std::stoi(status_line.substr(9, 3));
    while (line_end != std::string::npos) {
        const std::size_t start = line_end + 2;
        line_end = head.find("\r\n", start);
        const std::string line =
            head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Only spaces before the value are skipped; those after it stay, so values compare as they
        // were sent.
        std::size_t value_start = colon + 1;
        while (value_start < line.size() && line[value_start] == ' ') ++value_start;
        response.headers.emplace_back(line.substr(0, colon), line.substr(value_start));
    }
    // With a length of 10, a body of 7 bytes is kept but incomplete, while 12 bytes count as
    // complete and are cut to 10.
    if (auto length = response.header("Content-Length")) {
        const std::size_t expected = std::stoul(*length);
        response.complete = response.body.size() >= expected;
        if (response.body.size() > expected) response.body.resize(expected);
    } else {
        // Without a length only the close marks the end of the body, so running out of time leaves
        // the response incomplete.
        response.complete = closed;
    }
    return response;
}

}  // namespace

// When a name occurs more than once, the first one sent wins.
std::optional<std::string> RawResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (same_ignoring_case(key, name)) return value;
    }
    return std::nullopt;
}

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::runtime_error("cannot connect to the agent");
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

// The five seconds cover the whole call, not each write. False means time ran out or the socket
// failed, and part of the bytes may already have gone out.
bool RawConnection::send(std::string_view bytes) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!bytes.empty()) {
        pollfd ready{fd_, POLLOUT, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
        // MSG_NOSIGNAL turns a write to a connection the agent has closed into an error return;
        // SIGPIPE would by default end the test process. A short write is normal, so the loop goes
        // on with the rest.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawConnection::stop_sending() { ::shutdown(fd_, SHUT_WR); }

bool RawConnection::read_until(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    char buffer[16384];
    // Searching the whole buffer finds text split over two reads, and succeeds at once if it came
    // earlier. Nothing is consumed, so finish() still parses these bytes.
    while (received_.find(text) == std::string::npos) {
        pollfd ready{fd_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
        const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (got <= 0) return false;
        received_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Does not stop at a full response: if the agent holds the connection open, the call lasts the
// whole limit. A receive error counts as a close.
RawResponse RawConnection::finish(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    char buffer[16384];
    bool closed = false;
    while (!closed) {
        pollfd ready{fd_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            closed = true;
        } else {
            received_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return parse_response(received_, closed);
}

HeaderList agent_headers(const RawResponse& response) {
    HeaderList own;
    for (const auto& header : response.headers) {
        // Names are matched with exact case here, unlike in header(), so a change of spelling on
        // the wire shows up as a missing header.
        if (header.first == "Content-Type" || header.first.starts_with("Access-Control-") ||
            header.first == "Cache-Control") {
            own.push_back(header);
        }
    }
    return own;
}

HeaderList expected_headers(bool json, std::string_view allow_origin) {
    HeaderList headers;
    if (json) headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    headers.emplace_back("Access-Control-Allow-Origin", allow_origin);
    headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, Access-Control-Request-Private-Network");
    headers.emplace_back("Access-Control-Allow-Private-Network", "true");
    headers.emplace_back("Access-Control-Max-Age", "600");
    headers.emplace_back("Cache-Control", "no-store");
    return headers;
}

// A failed send is not reported here; it shows only in the response, for example as status 0 when
// nothing came back.
RawResponse round_trip(int port, std::string_view request, std::chrono::milliseconds limit) {
    RawConnection connection(port);
    connection.send(request);
    return connection.finish(limit);
}

std::string http_request(int port, std::string_view method, std::string_view target,
                         const std::vector<std::string>& extra_headers, std::optional<std::string_view> body) {
    std::string text;
    text.append(method).append(" ").append(target).append(" HTTP/1.1\r\n");
    text.append("Host: 127.0.0.1:").append(std::to_string(port)).append("\r\n");
    for (const std::string& line : extra_headers) text.append(line).append("\r\n");
    // An empty body still sends "Content-Length: 0"; only an absent one leaves the header out.
    if (body) text.append("Content-Length: ").append(std::to_string(body->size())).append("\r\n");
    text.append("\r\n");
    if (body) text.append(*body);
    return text;
}

ThermalPrinter first_printer() { return {"COM5", "Printer A", "USB"}; }
ThermalPrinter second_printer() { return {"COM7", "Printer B", "Bluetooth"}; }

WorkerStep usual_worker(const PrintAgentRequestKind& kind) {
    if (std::holds_alternative<request::Status>(kind)) {
        return {reply::Status{ThermalStatus{true, true, first_printer()}}};
    }
    if (std::holds_alternative<request::ListPrinters>(kind)) {
        return {reply::Printers{std::vector<ThermalPrinter>{first_printer(), second_printer()}}};
    }
    if (auto* connect = std::get_if<request::Connect>(&kind)) {
        if (!connect->printer_id)
            return {reply::Connected{std::string("Pilih printer di Pengaturan → Printer struk terlebih dahulu.")}};
        return {reply::Connected{ThermalPrinter{*connect->printer_id, "Printer A", "USB"}}};
    }
    if (auto* print = std::get_if<request::Print>(&kind)) {
        if (print->data.empty()) return {reply::Done{std::string("Isi struk tidak valid.")}};
        return {reply::Done{Done{}}};
    }
    return {reply::Done{Done{}}};
}

// The thread starts in the constructor's body, when every member it uses has been built.
FakeWorker::FakeWorker(RequestReceiver receiver, WorkerScript script, bool concurrent)
    : script_(std::move(script)), concurrent_(concurrent) {
    thread_ = std::thread([this, receiver = std::move(receiver)]() mutable { run(std::move(receiver)); });
}

FakeWorker::~FakeWorker() {
    // The receiving thread is joined first because it adds to answering_; after that the list can
    // no longer change while it is walked.
    thread_.join();
    for (std::thread& thread : answering_) thread.join();
}

void FakeWorker::set_script(WorkerScript script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<PrintAgentRequestKind> FakeWorker::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeWorker::run(RequestReceiver receiver) {
    while (std::optional<PrintAgentRequest> request = receiver.receive()) {
        {
            // Recorded before it is answered, so a test that has its answer will find the request
            // in requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(request->kind);
        }
        if (concurrent_) {
            answering_.emplace_back([this, request = std::move(*request)]() mutable { answer(std::move(request)); });
        } else {
            answer(std::move(*request));
        }
    }
}

void FakeWorker::answer(PrintAgentRequest request) {
    WorkerScript script;
    {
        std::lock_guard lock(mutex_);
        // The script runs on a copy, outside the lock, so a slow one holds up neither set_script()
        // nor requests(). A replacement applies from the next answer on.
        script = script_;
    }
    WorkerStep step = script(request.kind);
    std::this_thread::sleep_for(step.delay);
    // With no reply in the step, the request is destroyed on return and its reply end goes
    // unanswered.
    if (step.reply) request.reply.send(std::move(*step.reply));
}

RunningAgent::RunningAgent(WorkerScript script, std::chrono::milliseconds reply_wait, bool concurrent_worker,
                           const Adjust& adjust) {
    RequestChannel channel = make_print_request_channel();
    worker_.emplace(std::move(channel.receiver), std::move(script), concurrent_worker);
    PrintAgentOptions options;
    // Port 0 lets the system pick a free port, which bind() reports back. The adjust hook runs
    // after these defaults and can override them.
    options.port = 0;
    options.reply_wait = reply_wait;
    if (adjust) adjust(options);
    server_.emplace(std::move(options), std::move(channel.sender));
    const std::optional<int> port = server_->bind();
    // On this throw the members are destroyed in reverse order, server_ before worker_, so the
    // worker's thread can still end and be joined.
    if (!port) throw std::runtime_error("cannot bind a loopback port");
    port_ = *port;
    serving_ = std::thread([this] { server_->serve(); });
    // Waits at most 500 times 10 ms, about five seconds, for serving to begin, then returns either
    // way.
    for (int i = 0; i < 500 && !server_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

RunningAgent::~RunningAgent() {
    for (int i = 0; i < 500 && !server_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server_->stop();
    // The serving thread uses server_, so it must have ended before the server is destroyed.
    serving_.join();
    server_.reset();  // drops the agent's sending end, which ends the worker
    worker_.reset();
}

}  // namespace lumaro::print::testing
