// Runs the print agent on loopback for load and latency runs, with a minimal printer worker
// that writes prints to a pseudo-terminal, or a bare Boost.Beast server answering fixed JSON
// as the baseline.
//   agent_harness agent <port>   |   agent_harness bare <port> [keep-alive]
// Prints "port <n>" once it listens, and runs until killed.
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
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

namespace {

using namespace lumaro::print;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Opens a pseudo-terminal pair; the printer side gets prints, the far side is drained.
struct PseudoPrinter {
    int master = -1;
    int slave = -1;
    std::string path;
    std::atomic<unsigned long long> received{0};

    bool open() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
        termios settings{};
        tcgetattr(slave, &settings);
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
        path = name;
        std::thread([this] {
            char buffer[4096];
            for (;;) {
                const ssize_t got = read(master, buffer, sizeof(buffer));
                if (got <= 0) return;
                received += static_cast<unsigned long long>(got);
            }
        }).detach();
        return true;
    }
};

void run_worker(RequestReceiver receiver, PseudoPrinter& printer) {
    const ThermalPrinter record{printer.path, "Printer uji (pty)", "Serial"};
    bool connected = false;
    while (auto request = receiver.receive()) {
        std::visit(
            [&](auto& kind) {
                using Kind = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<Kind, request::Status>) {
                    request->reply.send(reply::Status{
                        ThermalStatus{true, connected, connected ? std::optional(record) : std::nullopt}});
                } else if constexpr (std::is_same_v<Kind, request::ListPrinters>) {
                    request->reply.send(reply::Printers{std::vector<ThermalPrinter>{record}});
                } else if constexpr (std::is_same_v<Kind, request::Connect>) {
                    connected = true;
                    request->reply.send(reply::Connected{record});
                } else if constexpr (std::is_same_v<Kind, request::Disconnect>) {
                    connected = false;
                    request->reply.send(reply::Done{lumaro::Done{}});
                } else {
                    if (kind.data.empty() || kind.data.size() > max_print_bytes) {
                        request->reply.send(reply::Done{std::string(invalid_print_data_text)});
                        return;
                    }
                    const bool ok = write(printer.slave, kind.data.data(), kind.data.size()) ==
                                    static_cast<ssize_t>(kind.data.size());
                    tcdrain(printer.slave);
                    request->reply.send(ok ? reply::Done{lumaro::Done{}}
                                           : reply::Done{std::string("Gagal menulis ke printer.")});
                }
            },
            request->kind);
    }
}

int run_agent(int port) {
    static PseudoPrinter printer;
    if (!printer.open()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    RequestChannel channel = make_print_request_channel();
    std::thread worker(run_worker, std::move(channel.receiver), std::ref(printer));
    PrintAgentOptions options;
    options.port = port;
    PrintAgentServer server(options, std::move(channel.sender));
    const auto bound = server.bind();
    if (!bound) {
        std::fprintf(stderr, "cannot bind\n");
        return 1;
    }
    std::printf("port %d\nprinter %s\n", *bound, printer.path.c_str());
    std::fflush(stdout);
    server.serve();
    return 0;
}

// A bare Beast server with the agent's connection settings (its thread count, one request per
// connection) answering fixed JSON at once: what the agent costs on top of the transport. With
// keep_alive it serves many requests per connection, for reference.
class BareSession : public std::enable_shared_from_this<BareSession> {
public:
    BareSession(tcp::socket socket, bool keep_alive) : stream_(std::move(socket)), keep_alive_(keep_alive) {}

    void start() { read(); }

private:
    void read() {
        request_ = {};
        stream_.expires_after(std::chrono::seconds(5));
        http::async_read(stream_, buffer_, request_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (!error) self->write();
        });
    }

    void write() {
        response_ = {http::status::ok, 11};
        response_.set(http::field::content_type, "application/json; charset=utf-8");
        response_.body() = R"({"connected":false,"ok":true,"printer":null})";
        response_.keep_alive(keep_alive_ && request_.keep_alive());
        response_.prepare_payload();
        http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return;
            if (self->response_.keep_alive()) return self->read();
            beast::error_code ignored;
            self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    beast::tcp_stream stream_;
    bool keep_alive_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
};

void accept_bare(tcp::acceptor& acceptor, asio::io_context& context, bool keep_alive) {
    acceptor.async_accept(asio::make_strand(context), [&, keep_alive](beast::error_code error, tcp::socket socket) {
        if (!error) std::make_shared<BareSession>(std::move(socket), keep_alive)->start();
        accept_bare(acceptor, context, keep_alive);
    });
}

int run_bare(int port, bool keep_alive) {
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
    accept_bare(acceptor, context, keep_alive);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < PrintAgentOptions{}.connection_threads; ++i)
        threads.emplace_back([&] { context.run(); });
    for (auto& thread : threads) thread.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s agent|bare <port> [keep-alive]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int port = std::stoi(argv[2]);
    if (mode == "agent") return run_agent(port);
    if (mode == "bare") return run_bare(port, argc > 3 && std::strcmp(argv[3], "keep-alive") == 0);
    return 2;
}
