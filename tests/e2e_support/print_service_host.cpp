// Test builds only: the real printer worker and the real HTTP print agent, without a window, for the
// end-to-end road of a receipt. Ports come from LUMARO_TEST_PORTS. Prints "port <n>" once the agent
// listens (exit code 3 when its address is taken) and stops when its standard input closes.
//   print_service_host [port]     (the agent's own port when left out)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "printing/agent/http_agent.hpp"
#include "printing/print_worker.hpp"

namespace {
constexpr int exit_address_taken = 3;
}

int main(int argc, char** argv) {
    using namespace lumaro::print;
    PrintAgentOptions options;
    if (argc > 1) options.port = std::atoi(argv[1]);

    auto [sender, receiver] = make_print_request_channel();
    PrintAgentServer server(options, std::move(sender));
    const auto bound = server.bind();
    if (!bound) {
        std::fprintf(stderr, "cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return exit_address_taken;
    }
    std::thread(run_print_worker, std::move(receiver)).detach();
    std::thread([] {
        char buffer[256];
        while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
        }
        std::_Exit(0);
    }).detach();
    std::printf("port %d\n", *bound);
    std::fflush(stdout);
    server.serve();
    return 0;
}
