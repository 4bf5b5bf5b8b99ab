// Runs the print agent on loopback for load and latency runs, with a minimal printer worker
// that writes prints to a pseudo-terminal, or a bare cpp-httplib server answering fixed JSON
// as the baseline.
//   agent_harness agent <port>   |   agent_harness bare <port> [library-defaults]
// Prints "port <n>" once it listens, and runs until killed.
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <httplib.h>

#include "printing/agent/http_agent.hpp"

namespace {

using namespace lumaro::print;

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
                    request->reply.send(reply::Status{ThermalStatus{true, connected, connected ? std::optional(record) : std::nullopt}});
                } else if constexpr (std::is_same_v<Kind, request::ListPrinters>) {
                    request->reply.send(reply::Printers{std::vector<ThermalPrinter>{record}});
                } else if constexpr (std::is_same_v<Kind, request::Connect>) {
                    connected = true;
                    request->reply.send(reply::Connected{record});
                } else if constexpr (std::is_same_v<Kind, request::Disconnect>) {
                    connected = false;
                    request->reply.send(reply::Done{Done{}});
                } else {
                    if (kind.data.empty() || kind.data.size() > 131'072) {
                        request->reply.send(reply::Done{std::string("Isi struk tidak valid.")});
                        return;
                    }
                    const bool ok = write(printer.slave, kind.data.data(), kind.data.size()) ==
                                    static_cast<ssize_t>(kind.data.size());
                    tcdrain(printer.slave);
                    request->reply.send(ok ? reply::Done{Done{}} : reply::Done{std::string("Gagal menulis ke printer.")});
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

int run_bare(int port, bool library_defaults) {
    httplib::Server server;
    if (!library_defaults) {
        // The agent's connection settings, so that the comparison shows the agent's own work.
        server.new_task_queue = [] { return new httplib::ThreadPool(PrintAgentOptions{}.connection_threads); };
        server.set_keep_alive_max_count(1);
    }
    server.Get("/v1/status", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"connected":false,"ok":true,"printer":null})", "application/json; charset=utf-8");
    });
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "cannot bind\n");
        return 1;
    }
    std::printf("port %d\n", bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s agent|bare <port> [library-defaults]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int port = std::stoi(argv[2]);
    if (mode == "agent") return run_agent(port);
    if (mode == "bare") return run_bare(port, argc > 3 && std::strcmp(argv[3], "library-defaults") == 0);
    return 2;
}
