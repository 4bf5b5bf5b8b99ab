// Time of a print on a reused pseudo-terminal against the floor that the pacing itself sets
// (pieces x 8 ms plus the settling pause), several runs of each case with the machine's load
// beside each run. Run through scripts/bench-worker.sh.
//   print_worker_bench [receipt runs, default 9] [largest stream runs, default 3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "printing/print_worker.hpp"
#include "pty_printer.hpp"

using namespace lumaro::print;
using lumaro::Done;
using Clock = std::chrono::steady_clock;

namespace {

// The median may lie at most 2 percent above the floor, so a floor of 1000 ms allows 1020 ms. The
// unrounded ratio is compared, so one just above the limit can print as 1.0200 and still miss.
constexpr double budget_ratio = 1.02;
// Ten bits travel for each byte (start, eight data, stop), and 9600 / 10 = 960. It feeds only the
// printed line time, never the ratio: 758 bytes give 758 / 960 s, about 790 ms.
constexpr double line_bytes_per_second = 960.0;  // 9600 baud, 8N1
constexpr std::size_t receipt_bytes = 758;

// Rounds up, so a last piece that is only partly filled counts as a whole one: one byte makes one
// piece, a full piece plus one byte makes two, and zero bytes make none.
std::size_t pieces_of(std::size_t bytes) { return (bytes + print_piece_bytes - 1) / print_piece_bytes; }

// Counts a pause after every piece, the last included, and no time for the writes themselves. The
// settling pause is the one for a reused port, so the floor fits only prints on a port that is
// already open.
double floor_ms(std::size_t bytes) {
    return static_cast<double>(pieces_of(bytes) * pause_after_piece.count() + settle_after_reuse.count());
}

// The 1, 5 and 15 minute load averages as the system gives them.
std::string load_now() {
    // When the file cannot be read the three texts stay empty and the result is just the two
    // separating spaces; the run is still reported.
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The time of one print in milliseconds, or a negative number when it failed.
double print_ms(PrintWorker& worker, const std::string& id, std::size_t bytes) {
    // The data is built before the clock starts and moved into the request, so filling a large
    // buffer does not count as print time.
    std::vector<std::uint8_t> data(bytes, 0x41);
    auto started = Clock::now();
    auto reply = worker.handle(request::Print{id, std::move(data)});
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    // A print must be answered with a Done reply; std::get throws on any other kind. The reply's
    // value is itself a result, success or a failure text.
    const auto& result = std::get<reply::Done>(reply).value;
    if (auto* failure = std::get_if<std::string>(&result)) {
        std::fprintf(stderr, "print failed: %s\n", failure->c_str());
        // A steady clock never runs backwards, so a negative time cannot be mistaken for a
        // measurement.
        return -1;
    }
    return elapsed;
}

// atoi yields 0 for text that is no number, and the lower bound lifts that and negative counts to
// 1. Each case therefore has at least one run, which the median below needs.
int runs_from(int argc, char** argv, int index, int fallback) {
    if (argc <= index) return fallback;
    return std::max(1, std::atoi(argv[index]));
}

}  // namespace

int main(int argc, char** argv) {
    // Declared before the backend and the worker, so it is destroyed after them and the terminal
    // outlives the worker that uses it.
    bench::PtyPrinter printer;
    if (!printer.open()) {
        // A row is printed even when nothing could be measured, so whoever collects the rows finds
        // the figure marked as not met instead of absent.
        std::printf(
            "bench-row {\"figure\":\"printer worker pacing\",\"value\":\"not measured: no pseudo-terminal\","
            "\"reference\":\"pacing floor\",\"ratio\":0,\"goal\":\"≤ %.2fx\",\"met\":false}\n",
            budget_ratio);
        return 1;
    }
    bench::PtyBackend backend(printer.path());
    PrintWorker worker(backend);
    // Connects outside the timed part, so that even the first print is meant to find its port
    // open, as the floor assumes.
    worker.handle(request::Connect{printer.path()});

    struct Case {
        std::string label;
        std::size_t bytes;
        int runs;
    };
    const std::vector<Case> cases{
        {"receipt", receipt_bytes, runs_from(argc, argv, 1, 9)},
        {"largest stream", max_print_bytes, runs_from(argc, argv, 2, 3)},
    };
    bool measured = true;
    for (const Case& c : cases) {
        std::printf(
            "%s, %zu bytes, %zu pieces: pacing floor %.1f ms on a reused port; at 9600 baud the line "
            "alone would take %.0f ms\n",
            c.label.c_str(), c.bytes, pieces_of(c.bytes), floor_ms(c.bytes), c.bytes / line_bytes_per_second * 1000.0);
        std::vector<double> times;
        for (int run = 1; run <= c.runs; ++run) {
            const double ms = print_ms(worker, printer.path(), c.bytes);
            // One failed print ends the case. The shorter list of times is what marks it as not
            // measured further down.
            if (ms < 0) break;
            times.push_back(ms);
            std::printf("  run %2d  %10.1f ms  %7.4fx floor  (load %s)\n", run, ms, ms / floor_ms(c.bytes),
                        load_now().c_str());
            // Piped output is buffered in blocks; without the flush the finished runs would not
            // show while a long case is still going.
            std::fflush(stdout);
        }
        const std::string figure =
            "printer worker: " + c.label + " of " + std::to_string(c.bytes) + " bytes on a reused port";
        // Times from a case that broke off are dropped, not summarised, and the next case still
        // runs.
        if (times.size() != static_cast<std::size_t>(c.runs)) {
            measured = false;
            std::printf(
                "bench-row {\"figure\":\"%s\",\"value\":\"not measured: a print failed\",\"reference\":"
                "\"%.1f ms pacing floor\",\"ratio\":0,\"goal\":\"≤ %.2fx\",\"met\":false}\n",
                figure.c_str(), floor_ms(c.bytes), budget_ratio);
            continue;
        }
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        // With 9 sorted times this is times[4]; with 4 it is the mean of times[1] and times[2].
        const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        const double ratio = median / floor_ms(c.bytes);
        std::printf("  median %.1f ms (%.1f–%.1f), %.4fx the floor\n", median, times.front(), times.back(), ratio);
        std::printf(
            "bench-row {\"figure\":\"%s\",\"value\":\"%.1f ms (median of %zu, %.1f–%.1f)\",\"reference\":"
            "\"%.1f ms pacing floor (%zu pieces x %lld ms + %lld ms)\",\"ratio\":%.4f,\"goal\":\"≤ %.2fx\","
            "\"met\":%s}\n",
            figure.c_str(), median, n, times.front(), times.back(), floor_ms(c.bytes), pieces_of(c.bytes),
            static_cast<long long>(pause_after_piece.count()), static_cast<long long>(settle_after_reuse.count()),
            ratio, budget_ratio, ratio <= budget_ratio ? "true" : "false");
    }
    worker.drop_connection();
    // The exit code tells only whether every case was measured. A median over the budget still
    // exits with 0 and shows in the row's "met" field.
    return measured ? 0 : 1;
}
