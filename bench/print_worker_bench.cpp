// Time of a print on a reused pseudo-terminal against the floor that the pacing itself sets
// (pieces x 8 ms plus the settling pause). Run through scripts/bench-worker.sh.
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "printing/print_worker.hpp"
#include "printing/serial/serial_posix_port.hpp"

using namespace lumaro::print;
using lumaro::Done;
using lumaro::Result;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double budget_ratio = 1.02;
constexpr double line_bytes_per_second = 960.0;  // 9600 baud, 8N1

class PtyBackend final : public SerialBackend {
public:
    explicit PtyBackend(std::string path) : path_(std::move(path)) {}
    Result<std::vector<PortEntry>> list_ports() override {
        return std::vector<PortEntry>{PortEntry{path_, PortKind::usb, UsbPortDetails{0x0416, 0x5011, {}, {}, "POS-58"}}};
    }
    OpenResult open_port(const std::string& name) override { return open_posix_serial_port(name); }

private:
    std::string path_;
};

double floor_ms(std::size_t bytes) {
    std::size_t pieces = (bytes + print_piece_bytes - 1) / print_piece_bytes;
    return static_cast<double>(pieces * pause_after_piece.count() + settle_after_reuse.count());
}

double print_ms(PrintWorker& worker, const std::string& id, std::size_t bytes) {
    std::vector<std::uint8_t> data(bytes, 0x41);
    auto started = Clock::now();
    auto reply = worker.handle(request::Print{id, std::move(data)});
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!std::holds_alternative<Done>(std::get<reply::Done>(reply).value)) {
        std::fprintf(stderr, "print failed: %s\n", std::get<std::string>(std::get<reply::Done>(reply).value).c_str());
        std::exit(2);
    }
    return elapsed;
}

}  // namespace

int main() {
    int master = -1;
    int slave = -1;
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return 2;
    std::atomic<bool> stop{false};
    std::thread drain([&] {
        std::vector<std::uint8_t> buffer(65536);
        while (!stop) {
            pollfd watch{master, POLLIN, 0};
            if (poll(&watch, 1, 20) > 0 && (watch.revents & POLLIN)) (void)!read(master, buffer.data(), buffer.size());
        }
    });

    PtyBackend backend(name);
    PrintWorker worker(backend);
    worker.handle(request::Connect{std::string(name)});

    struct Case {
        const char* label;
        std::size_t bytes;
        int runs;
    };
    bool within = true;
    std::printf("%-16s %8s %10s %10s %7s  %s\n", "print", "bytes", "floor ms", "median ms", "ratio", "at 9600 baud");
    for (const Case& c : {Case{"receipt", 758, 9}, Case{"largest stream", max_print_bytes, 1}}) {
        std::vector<double> times;
        for (int run = 0; run < c.runs; ++run) times.push_back(print_ms(worker, name, c.bytes));
        std::sort(times.begin(), times.end());
        double median = times[times.size() / 2];
        double ratio = median / floor_ms(c.bytes);
        double line_ms = c.bytes / line_bytes_per_second * 1000.0;
        within = within && ratio <= budget_ratio;
        std::printf("%-16s %8zu %10.1f %10.1f %7.4f  line time %.0f ms would bound it instead\n", c.label, c.bytes,
                    floor_ms(c.bytes), median, ratio, line_ms);
    }
    std::printf("budget: ratio <= %.2f: %s\n", budget_ratio, within ? "met" : "MISSED");

    worker.drop_connection();
    stop = true;
    drain.join();
    close(master);
    close(slave);
    return within ? 0 : 1;
}
