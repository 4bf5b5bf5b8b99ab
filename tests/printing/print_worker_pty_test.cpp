// The worker over real pseudo-terminals through the POSIX port: the bytes the far side reads,
// the pacing as the worker's thread lived it, exclusive access and the failures of a far side
// that hangs up or stops reading.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdlib>
#include <fstream>

#include "printing/print_worker.hpp"
#include "printing/printer_discovery.hpp"
#include "printing/serial/serial_posix_port.hpp"
#include "support/pty_far_side.hpp"
#include "support/serial_trace.hpp"

namespace lumaro::print {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// The failure text that follows the port's path when an open ends in "busy". The tests expect the
// same words for an exclusive flag and for a lock.
const std::string held_suffix = ": Device or resource busy. Tutup aplikasi lain yang memakai printer, lalu Hubungkan lagi.";

// Only the port list is made up here; opening and writing go through the real POSIX code. Requests
// are handed to worker.handle on the test's own thread, so the trace is complete once a call
// returns. Members are built in order of declaration, and the worker needs trace, real_pauses and
// backend before it.
class PtyWorkerTest : public ::testing::Test {
protected:
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    TracingBackend backend{trace, open_posix_serial_port};
    // Read at every pause through the captured this, so a test can change it after the worker was
    // built.
    bool real_pauses = true;
    PrintWorker worker{backend, [this](milliseconds pause) { traced_sleep(trace, real_pauses)(pause); }};

    // Every port gets the product text "POS-58", whose "pos" makes the scan keep it. With one far
    // side listed, an empty id chooses it.
    void list(std::initializer_list<const PtyFarSide*> sides) {
        std::vector<PortEntry> ports;
        for (const auto* side : sides) ports.push_back(usb_port(side->path(), "POS-58"));
        backend.ports = ports;
    }

    std::string print(const std::string& id, const std::vector<std::uint8_t>& data) {
        auto result = std::get<reply::Done>(worker.handle(request::Print{id, data})).value;
        auto* text = std::get_if<std::string>(&result);
        return text ? *text : "<success>";
    }
    std::string connect(const std::string& id) {
        auto result = std::get<reply::Connected>(worker.handle(request::Connect{id})).value;
        auto* text = std::get_if<std::string>(&result);
        return text ? *text : "<connected " + std::get<ThermalPrinter>(result).id + ">";
    }
    bool connected() { return std::get<reply::Status>(worker.handle(request::Status{})).value.connected; }

    // Each write call's end, in order; the pause after a piece lies between two of them.
    std::vector<Clock::time_point> write_times() const {
        std::vector<Clock::time_point> times;
        for (const auto& event : trace->events) {
            if (event.line.starts_with("write ")) times.push_back(event.at);
        }
        return times;
    }
};

// A port that opens is destroyed with the temporary result, so the probe doesn't keep it held for
// the next step.
bool can_open(const std::string& path) { return std::holds_alternative<std::unique_ptr<SerialPort>>(open_posix_serial_port(path)); }

TEST_F(PtyWorkerTest, FarSideReadsZerosAndDataOnAFreshPortAndDataAloneOnAReusedOne) {
    PtyFarSide far;
    list({&far});
    const std::string id = far.path();

    // 64 bytes fill one piece exactly: a fresh port gets one write of 64 zeros and one of data,
    // 128 bytes in all, and no short piece follows.
    auto data = pattern_bytes(64);
    auto started = Clock::now();
    EXPECT_EQ(print("", data), "<success>");
    auto answered = Clock::now();
    ASSERT_TRUE(far.wait_for(128));
    EXPECT_EQ(far.received(), with_zeros(data));
    EXPECT_EQ(trace->lines(), (Lines{"list", "open " + id, "write " + id + " 64", "sleep 8", "write " + id + " 64",
                                     "sleep 8", "flush " + id, "sleep 250"}));
    auto writes = write_times();
    EXPECT_GE(writes[1] - writes[0], pause_after_piece);
    // After the last write come one piece pause and the settling time, 8 + 250 = 258 ms; the whole
    // print has two piece pauses, so at least 266 ms. Only lower bounds are checked, since a busy
    // machine may stretch any of them.
    EXPECT_GE(answered - writes[1], pause_after_piece + settle_after_open);
    EXPECT_GE(answered - started, 2 * pause_after_piece + settle_after_open);

    termios settings{};
    // Line settings belong to the terminal, not to a descriptor, so what the worker's open set can
    // be read through the far side's own descriptor.
    ASSERT_EQ(tcgetattr(far.port_side_fd(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), B9600);
    EXPECT_EQ(cfgetispeed(&settings), B9600);
    EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);

    trace->clear();
    far.clear();
    // 65 bytes split into 64 + 1, so the reused port shows two writes without a leading block of
    // zeros. The print takes at least 2 * 8 + 120 = 136 ms.
    auto more = pattern_bytes(65, 3);
    started = Clock::now();
    EXPECT_EQ(print(id, more), "<success>");
    answered = Clock::now();
    ASSERT_TRUE(far.wait_for(65));
    EXPECT_EQ(far.received(), more);
    EXPECT_EQ(trace->lines(), (Lines{"write " + id + " 64", "sleep 8", "write " + id + " 1", "sleep 8", "flush " + id,
                                     "sleep 120"}));
    writes = write_times();
    EXPECT_GE(writes[1] - writes[0], pause_after_piece);
    EXPECT_GE(answered - started, 2 * pause_after_piece + settle_after_reuse);
}

TEST_F(PtyWorkerTest, LargestPrintArrivesWhole) {
    PtyFarSide far;
    list({&far});
    real_pauses = false;
    // The port is opened by the connect and not by the print, so no zeros go ahead of the data and
    // the received bytes can equal it exactly.
    ASSERT_EQ(connect(far.path()), "<connected " + far.path() + ">");
    auto data = pattern_bytes(max_print_bytes);
    EXPECT_EQ(print(far.path(), data), "<success>");
    ASSERT_TRUE(far.wait_for(data.size()));
    EXPECT_EQ(far.received(), data);
}

TEST_F(PtyWorkerTest, SwitchingClosesTheOldPortOnlyAfterTheNewOneOpened) {
    PtyFarSide a;
    PtyFarSide b;
    list({&a, &b});
    ASSERT_EQ(connect(a.path()), "<connected " + a.path() + ">");
    EXPECT_FALSE(can_open(a.path()));

    trace->clear();
    ASSERT_EQ(connect(b.path()), "<connected " + b.path() + ">");
    EXPECT_EQ(trace->lines(), (Lines{"list", "open " + b.path(), "close " + a.path()}));
    EXPECT_TRUE(can_open(a.path()));
    EXPECT_FALSE(can_open(b.path()));

    // A port that cannot be opened leaves the connection as it was.
    const std::string missing = "/dev/lumaro-no-such-port";
    // The missing path has to be in the list, or the choice would already answer that the printer
    // wasn't found and no open would be tried.
    backend.ports = std::vector<PortEntry>{usb_port(a.path(), "POS-58"), usb_port(b.path(), "POS-58"), usb_port(missing, "POS-58")};
    EXPECT_EQ(print(missing, pattern_bytes(8)),
              "Tidak dapat membuka " + missing +
                  ": No such file or directory. Tutup aplikasi lain yang memakai printer, lalu Hubungkan lagi.");
    EXPECT_EQ(std::get<reply::Status>(worker.handle(request::Status{})).value.printer->id, b.path());
    EXPECT_FALSE(can_open(b.path()));
    EXPECT_EQ(print(b.path(), pattern_bytes(8)), "<success>");
    ASSERT_TRUE(b.wait_for(8));
    EXPECT_EQ(b.received(), pattern_bytes(8));
}

TEST_F(PtyWorkerTest, FarSideHangingUpMidPrintDropsTheConnection) {
    auto first = std::make_unique<PtyFarSide>();
    list({first.get()});
    first->hang_up_after(256);
    EXPECT_EQ(print("", pattern_bytes(4096)), "Gagal mengirim struk ke printer: Input/output error (os error 5)");
    EXPECT_EQ(trace->lines().back(), "close " + first->path());
    EXPECT_FALSE(connected());

    // The printer comes back on another port: the old id is gone, the next print opens afresh.
    PtyFarSide second;
    list({&second});
    EXPECT_EQ(print(first->path(), pattern_bytes(10)), printer_not_found_text);
    EXPECT_EQ(print("", pattern_bytes(10)), "<success>");
    // 64 zeros + 10 bytes = 74: the connection was dropped, so this print opened the port itself.
    ASSERT_TRUE(second.wait_for(74));
    EXPECT_EQ(second.received(), with_zeros(pattern_bytes(10)));
}

TEST_F(PtyWorkerTest, FarSideThatStopsReadingEndsThePrintAfterTheWriteTimeLimit) {
    PtyFarSide far;
    list({&far});
    real_pauses = false;
    ASSERT_EQ(connect(far.path()), "<connected " + far.path() + ">");
    // The terminal's buffer takes some bytes and then fills up; from there a write makes no
    // progress until its time limit, and the text is the one for a write that accepts nothing.
    far.stop_reading();
    auto started = Clock::now();
    EXPECT_EQ(print(far.path(), pattern_bytes(max_print_bytes)),
              "Gagal mengirim struk ke printer: failed to write whole buffer");
    EXPECT_GE(Clock::now() - started, serial_write_time_limit);
    EXPECT_EQ(trace->lines().back(), "close " + far.path());
    EXPECT_FALSE(connected());
}

// Another process opens the port and holds it the way the case names, until told to let go.
class PortHolder {
public:
    // The child reports over one pipe whether it holds the port and then blocks on the other. The
    // constructor returns only after that report, so a test doesn't race with the child's open.
    PortHolder(const std::string& path, bool exclusive_flag) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            // Without this the child would keep a write end of its own pipe, and its read below
            // could never see the end of file that let_go relies on.
            close(release[1]);
            int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            bool held = fd >= 0 && (exclusive_flag ? ioctl(fd, TIOCEXCL) == 0 : flock(fd, LOCK_EX) == 0);
            char signal = held ? 'y' : 'n';
            (void)!write(ready[1], &signal, 1);
            (void)!read(release[0], &signal, 1);
            // The exclusive flag sits on the terminal and can outlast this process while another
            // descriptor keeps the terminal open; a lock goes away with its descriptor.
            if (exclusive_flag) ioctl(fd, TIOCNXCL);
            _exit(0);
        }
        // Once the parent's write end is closed, a child that dies early gives end of file here,
        // and held_ becomes false instead of the read blocking.
        close(ready[1]);
        close(release[0]);
        char signal = 'n';
        held_ = read(ready[0], &signal, 1) == 1 && signal == 'y';
        close(ready[0]);
        release_ = release[1];
    }
    ~PortHolder() { let_go(); }
    bool held() const { return held_; }
    // Closing the pipe is the signal; waiting for the child makes sure the port is free on return.
    // Resetting child_ makes a second call, such as the destructor's, do nothing.
    void let_go() {
        if (child_ <= 0) return;
        close(release_);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
};

TEST_F(PtyWorkerTest, PortHeldByAnotherProcessIsRefusedUntilItIsLetGo) {
    for (bool exclusive_flag : {true, false}) {
        SCOPED_TRACE(exclusive_flag ? "exclusive flag" : "lock");
        PtyFarSide far;
        list({&far});
        PortHolder holder(far.path(), exclusive_flag);
        ASSERT_TRUE(holder.held());
        EXPECT_EQ(print("", pattern_bytes(4)), "Tidak dapat membuka " + far.path() + held_suffix);
        EXPECT_EQ(connect(far.path()), "Tidak dapat membuka " + far.path() + held_suffix);
        EXPECT_FALSE(connected());

        holder.let_go();
        EXPECT_EQ(print("", pattern_bytes(4)), "<success>");
        ASSERT_TRUE(far.wait_for(68));
        EXPECT_EQ(far.received(), with_zeros(pattern_bytes(4)));
        // The far side ends with this round. Dropping the connection makes the next round start
        // with no open port, which it needs to see zeros before its data.
        worker.drop_connection();
    }
}

TEST(PosixSerialPort, OpensOnlyTerminalDevices) {
    char file_path[] = "/dev/shm/lumaro-port-XXXXXX";
    int file = mkstemp(file_path);
    ASSERT_GE(file, 0);
    close(file);
    struct Case {
        std::string path;
        bool not_a_port;
        std::string description;
    };
    const std::vector<Case> cases{
        {"/dev/null", true, "Inappropriate ioctl for device"},
        {file_path, true, "Inappropriate ioctl for device"},
        {"/dev/lumaro-no-such-port", false, "No such file or directory"},
    };
    for (const auto& c : cases) {
        auto opened = open_posix_serial_port(c.path);
        ASSERT_TRUE(std::holds_alternative<OpenError>(opened)) << c.path;
        EXPECT_EQ(std::get<OpenError>(opened).not_a_port, c.not_a_port) << c.path;
        EXPECT_EQ(std::get<OpenError>(opened).description, c.description) << c.path;
    }
    unlink(file_path);

    auto trace = std::make_shared<Trace>();
    TracingBackend backend{trace, open_posix_serial_port};
    // The path is listed and chosen, and only the open finds that it's no terminal; that failure
    // gets the text for an invalid printer rather than the one for a port that can't be opened.
    backend.ports = std::vector<PortEntry>{native_port("/dev/null")};
    PrintWorker worker{backend, traced_sleep(trace)};
    auto answer = std::get<reply::Done>(worker.handle(request::Print{"/dev/null", pattern_bytes(1)})).value;
    EXPECT_EQ(std::get<std::string>(answer), "Printer tidak valid.");
}

}  // namespace
}  // namespace lumaro::print
