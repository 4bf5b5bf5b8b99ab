// Runs the print agent on loopback for load and latency runs, in front of the real printer
// worker on a pseudo-terminal printer (the worker's own pieces, pauses, flush and settling), or
// a bare Boost.Beast server with the agent's connection settings answering fixed JSON as the
// baseline.
//   agent_harness agent <port>   |   agent_harness bare <port>
// Prints "port <n>" once it listens, and runs until killed.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include "printing/agent/http_agent.hpp"
#include "printing/print_worker.hpp"
#include "pty_printer.hpp"

namespace {

using namespace lumaro::print;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// How long the bare server gives a client for its request, as the agent does for a head.
const std::chrono::milliseconds bare_read_deadline = PrintAgentOptions{}.head_deadline;

int run_agent(int port) {
    static bench::PtyPrinter printer;
    if (!printer.open()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    static bench::PtyBackend backend(printer.path());
    RequestChannel channel = make_print_request_channel();
    std::thread([receiver = std::move(channel.receiver)]() mutable {
        PrintWorker worker(backend);
        serve_print_requests(std::move(receiver), worker);
    }).detach();
    PrintAgentOptions options;
    options.port = port;
    PrintAgentServer server(options, std::move(channel.sender));
    const auto bound = server.bind();
    if (!bound) {
        std::fprintf(stderr, "cannot bind\n");
        return 1;
    }
    std::printf("port %d\nprinter %s\n", *bound, printer.path().c_str());
    std::fflush(stdout);
    server.serve();
    return 0;
}

// A bare Beast server with the agent's connection settings (its thread count, one request per
// connection) answering fixed JSON at once: what the agent costs on top of the transport.
class BareSession : public std::enable_shared_from_this<BareSession> {
public:
    explicit BareSession(tcp::socket socket) : stream_(std::move(socket)) {}

    void start() {
        stream_.expires_after(bare_read_deadline);
        http::async_read(stream_, buffer_, request_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (!error) self->write();
        });
    }

private:
    void write() {
        response_ = {http::status::ok, 11};
        response_.set(http::field::content_type, "application/json; charset=utf-8");
        response_.body() = R"({"connected":false,"ok":true,"printer":null})";
        response_.keep_alive(false);
        response_.prepare_payload();
        http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return;
            beast::error_code ignored;
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
};

void accept_bare(tcp::acceptor& acceptor, asio::io_context& context) {
    acceptor.async_accept(asio::make_strand(context), [&](beast::error_code error, tcp::socket socket) {
        if (!error) std::make_shared<BareSession>(std::move(socket))->start();
        accept_bare(acceptor, context);
    });
}

int run_bare(int port) {
    asio::io_context context;
    tcp::acceptor acceptor(asio::make_strand(context));
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    beast::error_code error;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        std::fprintf(stderr, "cannot bind\n");
        return 1;
    }
    std::printf("port %d\n", acceptor.local_endpoint().port());
    std::fflush(stdout);
    accept_bare(acceptor, context);
    // As many threads as run the agent's server, the calling one among them.
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < PrintAgentOptions{}.connection_threads; ++i)
        threads.emplace_back([&] { context.run(); });
    context.run();
    for (auto& thread : threads) thread.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s agent|bare <port>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int port = std::stoi(argv[2]);
    if (mode == "agent") return run_agent(port);
    if (mode == "bare") return run_bare(port);
    return 2;
}
