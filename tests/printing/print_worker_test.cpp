// The worker's state machine and failure texts over in-memory devices: every port event and
// pause lands in one trace, so order and pacing are checked exactly.
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <thread>
#include <utility>

#include "printing/print_worker.hpp"
#include "printing/printer_discovery.hpp"
#include "support/serial_trace.hpp"

namespace lumaro::print {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

constexpr const char* port_a = "/dev/ttyUSB0";
constexpr const char* port_b = "/dev/ttyUSB1";

// The worker is called on the test's thread, so both the trace and the devices are settled when a
// call returns. The base setup lists one USB port named "POS-58", which a request with an empty id
// chooses; tests replace backend.ports to change what the next scan finds.
class PrintWorkerTest : public ::testing::Test {
protected:
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    FakeDevices devices;
    TracingBackend backend{trace, devices.opener()};
    PrintWorker worker{backend, traced_sleep(trace)};

    PrintWorkerTest() { backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-58")}; }

    Result<Done> print(const std::string& id, const std::vector<std::uint8_t>& data) {
        return std::get<reply::Done>(worker.handle(request::Print{id, data})).value;
    }
    Result<ThermalPrinter> connect(std::optional<std::string> id) {
        return std::get<reply::Connected>(worker.handle(request::Connect{std::move(id)})).value;
    }
    ThermalStatus status() { return std::get<reply::Status>(worker.handle(request::Status{})).value; }

    // Clears the trace after connecting, so a test's expected lines start at its own request.
    // Connecting writes nothing, so it adds no bytes to the device either. The ASSERT leaves only
    // this helper on failure, not the calling test.
    void connect_ok(const std::string& id) {
        ASSERT_TRUE(std::holds_alternative<ThermalPrinter>(connect(id)));
        trace->clear();
    }
};

std::string error_of(const Result<Done>& result) {
    auto* text = std::get_if<std::string>(&result);
    return text ? *text : "<success>";
}

TEST_F(PrintWorkerTest, FreshPortGetsZerosThenDataInPacedPieces) {
    auto data = pattern_bytes(64);
    EXPECT_EQ(error_of(print("", data)), "<success>");
    EXPECT_EQ(trace->lines(), (Lines{"list", "open /dev/ttyUSB0", "write /dev/ttyUSB0 64", "sleep 8",
                                     "write /dev/ttyUSB0 64", "sleep 8", "flush /dev/ttyUSB0", "sleep 250"}));
    EXPECT_EQ(devices[port_a].received, with_zeros(data));
    EXPECT_EQ(status(), (ThermalStatus{true, true, ThermalPrinter{port_a, "POS-58 (/dev/ttyUSB0)", "USB"}}));
}

TEST_F(PrintWorkerTest, NamedConnectedPrinterIsReusedWithoutScanOrZeros) {
    connect_ok(port_a);
    // 65 bytes leave a last piece of one byte, and it's followed by the same 8 ms pause as a full
    // one. Settling takes 120 ms here against 250 ms after a print that opened the port.
    auto data = pattern_bytes(65);
    EXPECT_EQ(error_of(print(port_a, data)), "<success>");
    EXPECT_EQ(trace->lines(), (Lines{"write /dev/ttyUSB0 64", "sleep 8", "write /dev/ttyUSB0 1", "sleep 8",
                                     "flush /dev/ttyUSB0", "sleep 120"}));
    EXPECT_EQ(devices[port_a].received, data);
}

TEST_F(PrintWorkerTest, EmptyIdChoosingTheConnectedPrinterReusesIt) {
    connect_ok(port_a);
    EXPECT_EQ(error_of(print("", pattern_bytes(3))), "<success>");
    // An empty id says nothing about which printer is meant, so the ports are listed first; the
    // one found is the connected one and is neither opened again nor sent zeros.
    EXPECT_EQ(trace->lines(), (Lines{"list", "write /dev/ttyUSB0 3", "sleep 8", "flush /dev/ttyUSB0", "sleep 120"}));
    EXPECT_EQ(devices[port_a].received, pattern_bytes(3));
}

TEST_F(PrintWorkerTest, LengthIsCheckedBeforeAnythingElse) {
    connect_ok(port_a);
    for (std::size_t size : {std::size_t{0}, max_print_bytes + 1}) {
        // port_b isn't in the list, so had the id been looked at first, the answer would be "not
        // found" and the trace would hold a scan.
        EXPECT_EQ(error_of(print(port_b, std::vector<std::uint8_t>(size, 1))), "Isi struk tidak valid.") << size;
    }
    EXPECT_TRUE(trace->lines().empty());
    EXPECT_TRUE(status().connected);

    for (std::size_t size : {std::size_t{1}, max_print_bytes}) {
        trace->clear();
        devices[port_a].received.clear();
        EXPECT_EQ(error_of(print(port_a, pattern_bytes(size))), "<success>") << size;
        // Rounds up: one byte gives (1 + 63) / 64 = 1 piece. Each piece leaves a write and a
        // pause, and the flush and the settling pause add two, so one byte gives 4 lines.
        std::size_t pieces = (size + print_piece_bytes - 1) / print_piece_bytes;
        EXPECT_EQ(trace->lines().size(), pieces * 2 + 2) << size;
        EXPECT_EQ(devices[port_a].received, pattern_bytes(size)) << size;
    }
}

TEST_F(PrintWorkerTest, IdsCompareByteForByte) {
    connect_ok(port_a);
    EXPECT_EQ(error_of(print("/dev/TTYUSB0", pattern_bytes(4))), printer_not_found_text);
    EXPECT_EQ(trace->lines(), Lines{"list"});
    EXPECT_TRUE(status().connected);
}

TEST_F(PrintWorkerTest, ConnectToTheConnectedPrinterAnswersTheNewScanAndKeepsTheStoredRecord) {
    connect_ok(port_a);
    backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-80")};
    auto answered = connect(port_a);
    EXPECT_EQ(std::get<ThermalPrinter>(answered).name, "POS-80 (/dev/ttyUSB0)");
    EXPECT_EQ(trace->lines(), Lines{"list"});
    EXPECT_EQ(status().printer->name, "POS-58 (/dev/ttyUSB0)");
    EXPECT_TRUE(devices[port_a].received.empty());
}

TEST_F(PrintWorkerTest, SwitchingOpensTheNewPortBeforeClosingTheOld) {
    backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-58"), usb_port(port_b, "POS-80")};
    connect_ok(port_a);
    EXPECT_EQ(std::get<ThermalPrinter>(connect(port_b)).id, port_b);
    EXPECT_EQ(trace->lines(), (Lines{"list", "open /dev/ttyUSB1", "close /dev/ttyUSB0"}));
    EXPECT_EQ(status().printer->id, port_b);

    trace->clear();
    // port_a was closed by the switch, so the print opens it again and sends zeros first. Entry 0
    // of the trace is the scan; the open of the new port still precedes the close of the old one.
    EXPECT_EQ(error_of(print(port_a, pattern_bytes(2))), "<success>");
    EXPECT_EQ(trace->lines()[1], "open /dev/ttyUSB0");
    EXPECT_EQ(trace->lines()[2], "close /dev/ttyUSB1");
    EXPECT_EQ(devices[port_a].received, with_zeros(pattern_bytes(2)));
}

TEST_F(PrintWorkerTest, FailuresBeforeWritingKeepTheOpenConnection) {
    backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-58"), usb_port(port_b, "POS-80")};
    connect_ok(port_a);
    devices[port_b].open_failure = OpenError{false, "Device or resource busy"};
    const std::string busy =
        "Tidak dapat membuka /dev/ttyUSB1: Device or resource busy. Tutup aplikasi lain yang memakai printer, lalu "
        "Hubungkan lagi.";
    EXPECT_EQ(std::get<std::string>(connect(port_b)), busy);
    EXPECT_EQ(error_of(print(port_b, pattern_bytes(1))), busy);
    // An open connection doesn't settle an empty id: with two printers listed the request is
    // refused, although one of them is connected.
    EXPECT_EQ(error_of(print("", pattern_bytes(1))), several_printers_text);

    // A string in place of the list makes the scan fail with that text. The print below names
    // port_b because the connected port_a would be reused without a scan.
    backend.ports = std::string("Permission denied");
    EXPECT_EQ(error_of(print(port_b, pattern_bytes(1))), "Permission denied");
    EXPECT_EQ(std::get<std::string>(connect(std::nullopt)), "Permission denied");
    EXPECT_EQ(std::get<std::string>(std::get<reply::Printers>(worker.handle(request::ListPrinters{})).value),
              "Permission denied");

    EXPECT_EQ(status().printer->id, port_a);
    for (const auto& line : trace->lines()) EXPECT_NE(line, "close /dev/ttyUSB0");
}

TEST_F(PrintWorkerTest, NamesOutsideThePortRuleAreNeverOpened) {
    for (std::string id : {"COM5", "LPT1", "ttyUSB0", "/dev/../etc/passwd", "/dev/", "/tmp/ttyUSB0"}) {
        trace->clear();
        // Each name is put in the list by itself so that the choice accepts it; the refusal then
        // comes from the name rule. The two scans, one per request, with no open between them show
        // that the backend wasn't asked to open it.
        backend.ports = std::vector<PortEntry>{native_port(id)};
        EXPECT_EQ(std::get<std::string>(connect(id)), "Printer tidak valid.") << id;
        EXPECT_EQ(error_of(print(id, pattern_bytes(1))), "Printer tidak valid.") << id;
        EXPECT_EQ(trace->lines(), (Lines{"list", "list"})) << id;
    }
    backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-58")};
    devices[port_a].open_failure = OpenError{true, "Inappropriate ioctl for device"};
    EXPECT_EQ(std::get<std::string>(connect(port_a)), "Printer tidak valid.");
    EXPECT_FALSE(status().connected);
}

struct WriteFailureCase {
    const char* label;
    // One entry per write call: a number of bytes accepted or an error. Once the entries run out,
    // whole writes are accepted, as the flush case with its empty script shows.
    std::deque<IoResult<std::size_t>> script;
    std::optional<IoError> flush_failure;
    std::string expected;
    std::size_t bytes_kept;  // reached the device before the failure
};

TEST_F(PrintWorkerTest, WriteAndFlushFailuresDropTheConnection) {
    // 200 bytes make pieces of 64, 64, 64 and 8. In the second case the first piece goes whole,
    // then 10 bytes of the second and then none, so 64 + 10 = 74 bytes are kept. In the flush case
    // all 200 arrive before the failure.
    const std::vector<WriteFailureCase> cases{
        {"os error on the second piece", {std::size_t{64}, os_error(EIO)}, std::nullopt,
         "Gagal mengirim struk ke printer: Input/output error (os error 5)", 64},
        {"nothing accepted", {std::size_t{64}, std::size_t{10}, std::size_t{0}}, std::nullopt,
         "Gagal mengirim struk ke printer: failed to write whole buffer", 74},
        {"flush", {}, os_error(EIO), "Gagal menyelesaikan cetak: Input/output error (os error 5)", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case ended with the port closed, so each round connects anew. The received
        // bytes are cleared so that bytes_kept is compared with this round's bytes alone.
        connect_ok(port_a);
        devices[port_a].received.clear();
        devices[port_a].write_script = c.script;
        devices[port_a].flush_failure = c.flush_failure;

        EXPECT_EQ(error_of(print(port_a, pattern_bytes(200))), c.expected);
        EXPECT_EQ(devices[port_a].received.size(), c.bytes_kept);
        Lines lines = trace->lines();
        EXPECT_EQ(lines.back(), "close /dev/ttyUSB0");
        EXPECT_NE(lines[lines.size() - 2], "sleep 8");  // no pause after the failing call
        EXPECT_FALSE(status().connected);
        devices[port_a].flush_failure.reset();
    }

    trace->clear();
    EXPECT_EQ(error_of(print(port_a, pattern_bytes(5))), "<success>");
    EXPECT_EQ(trace->lines()[1], "open /dev/ttyUSB0");
    EXPECT_EQ(trace->lines().back(), "sleep 250");
}

TEST_F(PrintWorkerTest, PartialAndInterruptedWritesAreRepeatedUntilThePieceIsComplete) {
    connect_ok(port_a);
    // The first piece needs 64 bytes: 20 go, the interrupted call adds none, 30 more go, and the
    // last call is offered the remaining 14, which is why the script's 64 shows as 14. The second
    // piece, 70 - 64 = 6, has no script left. Pauses follow complete pieces, not single calls.
    devices[port_a].write_script = {std::size_t{20}, os_error(EINTR), std::size_t{30}, std::size_t{64}};
    auto data = pattern_bytes(70);
    EXPECT_EQ(error_of(print(port_a, data)), "<success>");
    EXPECT_EQ(trace->lines(), (Lines{"write /dev/ttyUSB0 20", "write /dev/ttyUSB0 failed 4", "write /dev/ttyUSB0 30",
                                     "write /dev/ttyUSB0 14", "sleep 8", "write /dev/ttyUSB0 6", "sleep 8",
                                     "flush /dev/ttyUSB0", "sleep 120"}));
    EXPECT_EQ(devices[port_a].received, data);
}

TEST_F(PrintWorkerTest, DisconnectClosesThePortAndAlwaysSucceeds) {
    EXPECT_TRUE(std::holds_alternative<Done>(std::get<reply::Done>(worker.handle(request::Disconnect{})).value));
    connect_ok(port_a);
    EXPECT_TRUE(std::holds_alternative<Done>(std::get<reply::Done>(worker.handle(request::Disconnect{})).value));
    EXPECT_EQ(trace->lines(), Lines{"close /dev/ttyUSB0"});
    EXPECT_EQ(status(), (ThermalStatus{true, false, std::nullopt}));
}

TEST_F(PrintWorkerTest, ChoiceTextsReachTheRequester) {
    // An empty list is a scan that worked, unlike a string in its place. Without an id or with an
    // empty one the text says that no printer is listed; a named one is "not found".
    backend.ports = std::vector<PortEntry>{};
    EXPECT_EQ(std::get<std::string>(connect(std::nullopt)), no_printer_listed_text);
    EXPECT_EQ(std::get<std::string>(connect("")), no_printer_listed_text);
    EXPECT_EQ(error_of(print(port_a, pattern_bytes(1))), printer_not_found_text);
    EXPECT_FALSE(status().connected);
}

TEST(PrintWorkerLoop, AnswersEveryRequestAndClosesThePortWhenTheChannelCloses) {
    auto trace = std::make_shared<Trace>();
    FakeDevices devices;
    TracingBackend backend{trace, devices.opener()};
    backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-58")};
    PrintWorker worker{backend, traced_sleep(trace)};

    auto channel = make_print_request_channel();
    std::thread thread([&] { serve_print_requests(std::move(channel.receiver), worker); });

    // Each request carries the sending end of its own reply channel. The wait is bounded, so a
    // missing answer comes back as an empty result instead of blocking the test for good.
    auto ask = [&](PrintAgentRequestKind kind) {
        auto reply = make_reply_channel();
        EXPECT_TRUE(channel.sender.send(PrintAgentRequest{std::move(kind), std::move(reply.sender)}));
        return reply.receiver.wait_until(Clock::now() + std::chrono::seconds(10));
    };
    auto connected = ask(request::Connect{});
    ASSERT_TRUE(connected);
    EXPECT_EQ(std::get<ThermalPrinter>(std::get<reply::Connected>(*connected).value).id, port_a);
    auto done = ask(request::Print{"", pattern_bytes(2)});
    ASSERT_TRUE(done);
    EXPECT_TRUE(std::holds_alternative<Done>(std::get<reply::Done>(*done).value));

    // A requester that gave up does not stop the worker.
    {
        auto reply = make_reply_channel();
        channel.sender.send(PrintAgentRequest{request::Status{}, std::move(reply.sender)});
    }
    auto status = ask(request::Status{});
    ASSERT_TRUE(status);
    EXPECT_TRUE(std::get<reply::Status>(*status).value.connected);

    { auto closing = std::move(channel.sender); }
    // The loop returns because the sender was destroyed in the block above. The worker object is
    // still alive at this point, so the close in the trace comes from the loop's end and not from
    // the worker's destructor.
    thread.join();
    EXPECT_EQ(trace->lines().back(), "close /dev/ttyUSB0");
}

TEST(PrintWorkerLoop, PublishesItsStatusWhileIdleAndWhilePrinting) {
    auto trace = std::make_shared<Trace>();
    FakeDevices devices;
    TracingBackend backend{trace, devices.opener()};
    backend.ports = std::vector<PortEntry>{usb_port(port_a, "POS-58")};
    // The first pause of a print holds the worker until the test lets it go.
    std::promise<void> paused;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool first_pause = true;
    PrintWorker worker{backend, [&](std::chrono::milliseconds) {
                           // The exchange gives true once. Later pauses return here, which is
                           // needed because setting paused a second time would throw.
                           if (!std::exchange(first_pause, false)) return;
                           paused.set_value();
                           released.wait();
                       }};
    auto channel = make_print_request_channel();
    std::thread thread([&] { serve_print_requests(std::move(channel.receiver), worker); });

    auto send = [&](PrintAgentRequestKind kind) {
        auto reply = make_reply_channel();
        EXPECT_TRUE(channel.sender.send(PrintAgentRequest{std::move(kind), std::move(reply.sender)}));
        return std::move(reply.receiver);
    };
    // The first snapshot is published on the worker's thread as it starts.
    auto snapshot = [&] {
        std::optional<WorkerSnapshot> published;
        // Tries up to 500 times with 10 ms between, about 5 seconds, and gives back an empty
        // optional if nothing was published. The assignment inside the condition ends the loop at
        // the first snapshot.
        for (int i = 0; i < 500 && !(published = channel.sender.snapshot()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return published;
    };
    auto within = [] { return Clock::now() + std::chrono::seconds(10); };

    ASSERT_TRUE(snapshot());
    EXPECT_FALSE(snapshot()->status.connected);
    EXPECT_FALSE(snapshot()->busy);
    // Published before the answer goes, so the one who was answered reads the new state.
    ASSERT_TRUE(send(request::Connect{}).wait_until(within()));
    EXPECT_TRUE(snapshot()->status.connected);
    ASSERT_TRUE(snapshot()->status.printer);
    EXPECT_EQ(snapshot()->status.printer->id, port_a);

    // A print that opens its own port shows as connected and busy while it runs.
    ASSERT_TRUE(send(request::Disconnect{}).wait_until(within()));
    EXPECT_FALSE(snapshot()->status.connected);
    ReplyReceiver printing = send(request::Print{"", pattern_bytes(2)});
    // Ready means that the worker stands in the print's first pause: the port is open, the zeros
    // are written and no answer has gone out, so the checks below can't race with the end of the
    // print.
    ASSERT_EQ(paused.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(snapshot()->busy);
    EXPECT_TRUE(snapshot()->status.connected);
    ASSERT_TRUE(snapshot()->status.printer);
    EXPECT_EQ(snapshot()->status.printer->id, port_a);
    release.set_value();
    ASSERT_TRUE(printing.wait_until(within()));
    EXPECT_FALSE(snapshot()->busy);

    ASSERT_TRUE(send(request::Disconnect{}).wait_until(within()));
    EXPECT_FALSE(snapshot()->status.connected);
    EXPECT_FALSE(snapshot()->status.printer);

    { auto closing = std::move(channel.sender); }
    thread.join();
}

}  // namespace
}  // namespace lumaro::print
