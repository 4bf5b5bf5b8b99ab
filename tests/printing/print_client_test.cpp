/*
 * Drives the client calls that pass printing requests to a worker and wait for its reply, and
 * checks the value or the user-facing text that comes back. A route names the slot holding the
 * worker's sender and, optionally, how long to wait. The tests go through the stages where a call
 * can fail: no sender in the slot, receiver gone, no reply in time, reply of the wrong kind. Then
 * they check that good replies and request fields pass through unchanged and that parallel callers
 * do not get each other's answers.
 */
#include "printing/print_client.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "support/fake_print_worker.hpp"

namespace lumaro::print {
namespace {

using testing::answer_always;
using testing::FakePrintWorker;
using namespace std::chrono_literals;

const ThermalPrinter known_printer{"COM5", "EPSON TM-T82", "USB"};

// The error text of each of the three operations, through one route.
std::vector<std::string> operation_errors(const WorkerRoute& route) {
    std::vector<std::string> errors;
    // Generic because the calls return different variants, which share a std::string alternative
    // for the error. A success leaves a marker instead of being skipped, so the list keeps its
    // length and a mismatch shows by position which call it was.
    auto keep = [&](auto result) {
        auto* text = std::get_if<std::string>(&result);
        errors.push_back(text ? *text : "<no error>");
    };
    keep(request_printer_list(route));
    keep(request_printer_connect("COM5", route));
    keep(request_print("COM5", {0x1B, 0x40}, route));
    keep(call_print_worker(request::Status{}, route));
    return errors;
}

// The count must match the number of calls made in operation_errors, or the comparisons fail on
// length alone.
std::vector<std::string> four_times(const std::string& text) {
    return {text, text, text, text};
}

// A route without a slot and a slot that was never filled must look the same to the caller.
TEST(PrintClient, BeforeTheServiceStartedEveryCallIsNotReady) {
    EXPECT_EQ(operation_errors(WorkerRoute{nullptr}), four_times("Agen cetak belum siap."));
    PrintWorkerSlot empty;
    EXPECT_EQ(operation_errors(WorkerRoute{&empty}), four_times("Agen cetak belum siap."));
}

TEST(PrintClient, WorkerGoneIsDisconnected) {
    PrintWorkerSlot slot;
    {
        auto channel = make_print_request_channel();
        // The slot outlives the channel and stays filled, which is why the calls report a lost
        // worker here and not one that is not ready yet.
        slot.fill(channel.sender);
    }  // the receiving end goes with the channel
    EXPECT_EQ(operation_errors(WorkerRoute{&slot}), four_times("Agen cetak terputus."));
}

TEST(PrintClient, NoAnswerInTimeAndDroppedReplyGiveTheSlowPrinterText) {
    const std::string slow = "Printer lama merespons. Nyalakan ulang printer, lalu Hubungkan lagi.";

    // Never taken from the queue: the wait counts from the send, not from the worker's pickup.
    PrintWorkerSlot queued_only;
    auto channel = make_print_request_channel();
    queued_only.fill(channel.sender);
    // The channel must stay alive during these calls; without its receiver they would report a
    // disconnected worker instead of a timeout. The four calls run in turn, so this takes about
    // four times 30 ms.
    EXPECT_EQ(operation_errors(WorkerRoute{&queued_only, 30ms}), four_times(slow));

    // Taken and held unanswered.
    std::vector<PrintAgentRequest> held;
    // The list and its mutex are declared outside the block so that they outlive the worker whose
    // handler uses them.
    std::mutex held_mutex;
    {
        FakePrintWorker holding([&](PrintAgentRequest request) {
            std::lock_guard lock(held_mutex);
            // Keeping the request keeps its reply sender alive. Letting it go would end the wait
            // early, which is the dropped case tested further down, and the time limit would not
            // be exercised.
            held.push_back(std::move(request));
        });
        EXPECT_EQ(operation_errors(holding.route(30ms)), four_times(slow));
        EXPECT_EQ(holding.requests().size(), 4u);  // each was still handed to the worker
    }

    // Dropped by the worker: the wait ends at once, long before its limit.
    FakePrintWorker dropping([](PrintAgentRequest) {});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(operation_errors(dropping.route(60s)), four_times(slow));
    // The bound for all four calls together is below the 60 s limit of a single one, so even one
    // call that waited for its limit would fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST(PrintClient, ReplyOfTheWrongKindIsNotResponding) {
    const std::string wrong = "Agen cetak tidak merespons.";
    // A Status reply fits none of the three operations below. The two later workers send a kind
    // that is right for one operation to the others: Done to list and connect, Printers to print.
    // Here std::get also checks the outcome, since it throws if the call returned a value instead
    // of a text.
    FakePrintWorker status_only(answer_always(reply::Status{ThermalStatus{}}));
    auto route = status_only.route();
    EXPECT_EQ(std::get<std::string>(request_printer_list(route)), wrong);
    EXPECT_EQ(std::get<std::string>(request_printer_connect(std::nullopt, route)), wrong);
    EXPECT_EQ(std::get<std::string>(request_print("COM5", {1}, route)), wrong);

    FakePrintWorker done_only(answer_always(reply::Done{Done{}}));
    EXPECT_EQ(std::get<std::string>(request_printer_list(done_only.route())), wrong);
    EXPECT_EQ(std::get<std::string>(request_printer_connect("COM5", done_only.route())), wrong);

    FakePrintWorker printers_only(answer_always(reply::Printers{std::vector<ThermalPrinter>{}}));
    EXPECT_EQ(std::get<std::string>(request_print("COM5", {1}, printers_only.route())), wrong);
}

TEST(PrintClient, ExpectedRepliesPassValuesAndWorkerTextsUnchanged) {
    FakePrintWorker worker([](PrintAgentRequest request) {
        // Chooses the reply by the request's type at compile time. Requests other than list and
        // connect end in the last branch, which here serves the print call.
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, request::ListPrinters>) {
                    request.reply.send(reply::Printers{std::vector<ThermalPrinter>{known_printer, {"COM1", "COM1", "Serial"}}});
                } else if constexpr (std::is_same_v<K, request::Connect>) {
                    // The reply is of the expected kind but carries a text instead of a printer,
                    // so the client must hand on the worker's own words, not one of its own
                    // messages.
                    request.reply.send(reply::Connected{std::string("Printer tidak ditemukan.")});
                } else {
                    request.reply.send(reply::Done{std::string("Data cetak kosong.")});
                }
            },
            request.kind);
    });
    auto route = worker.route();
    const auto printers = std::get<std::vector<ThermalPrinter>>(request_printer_list(route));
    EXPECT_EQ(printers, (std::vector<ThermalPrinter>{known_printer, {"COM1", "COM1", "Serial"}}));
    EXPECT_EQ(std::get<std::string>(request_printer_connect(std::nullopt, route)), "Printer tidak ditemukan.");
    // An empty id and empty data are not stopped by the client: the request still reaches the
    // worker, and the refusal is the worker's text.
    EXPECT_EQ(std::get<std::string>(request_print("", {}, route)), "Data cetak kosong.");

    const auto requests = worker.requests();
    // Stops the test on a wrong count, because the lines below index into the list. The calls ran
    // one after another, so index 1 is the connect and index 2 the print.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(std::get<request::Connect>(requests[1]).printer_id, std::nullopt);
    const auto& print = std::get<request::Print>(requests[2]);
    EXPECT_EQ(print.printer_id, "");
    EXPECT_TRUE(print.data.empty());
}

TEST(PrintClient, RequestFieldsReachTheWorkerUnchanged) {
    FakePrintWorker worker(answer_always(reply::Done{Done{}}));
    // Includes 0x00 and 0xFF, which would be lost or changed if the data were handled as text
    // somewhere on the way.
    const std::vector<std::uint8_t> bytes{0x00, 0x1B, 0x40, 0xFF};
    EXPECT_TRUE(std::holds_alternative<Done>(request_print("/dev/ttyUSB0", bytes, worker.route())));
    const auto print = std::get<request::Print>(worker.requests().at(0));
    EXPECT_EQ(print.printer_id, "/dev/ttyUSB0");
    EXPECT_EQ(print.data, bytes);
}

TEST(PrintClient, TwoWaitingRequestersEachGetTheirOwnAnswer) {
    // The worker takes both requests before it answers either, and answers the later first.
    std::mutex mutex;
    std::vector<PrintAgentRequest> pending;
    FakePrintWorker worker([&](PrintAgentRequest request) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(request));
        // The first request is only stored. The second starts the loop, which walks backwards, so
        // the request that came last is answered first.
        if (pending.size() < 2) return;
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            // The id is taken from the request being answered, so the printer sent back shows
            // which caller it was meant for.
            const auto id = std::get<request::Connect>(it->kind).printer_id.value();
            it->reply.send(reply::Connected{ThermalPrinter{id, "Printer " + id, "USB"}});
        }
        pending.clear();
    });
    auto route = worker.route();
    // Both calls need their own thread, as each blocks until its reply comes and the worker waits
    // for two requests. With a deferred launch the first get() would run its call alone and never
    // see an answer.
    auto first = std::async(std::launch::async, [&] { return request_printer_connect("COM3", route); });
    auto second = std::async(std::launch::async, [&] { return request_printer_connect("COM7", route); });
    // Holds whichever thread sends first, because the expected id depends on the caller and not on
    // the order of arrival.
    EXPECT_EQ(std::get<ThermalPrinter>(first.get()).id, "COM3");
    EXPECT_EQ(std::get<ThermalPrinter>(second.get()).id, "COM7");
}

}  // namespace
}  // namespace lumaro::print
