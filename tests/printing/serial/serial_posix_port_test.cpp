// The POSIX port's flush and settings: a drain that ends within its limit, and no hang-up on close.
#include "printing/serial/serial_posix_port.hpp"

#include <gtest/gtest.h>
#include <termios.h>

#include "support/pty_far_side.hpp"

namespace lumaro::print {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A queue that drains `per_poll` bytes at each look, on a clock that moves only with the pauses.
struct FakeQueue {
    std::size_t pending;
    std::size_t per_poll;
    Clock::time_point now{};
    int looks = 0;

    // The three functions hold this object's address, so the FakeQueue must outlive the queue it
    // hands out.
    OutputQueue queue() {
        return OutputQueue{
            [this]() -> IoResult<std::size_t> {
                ++looks;
                // The look reports what was pending before it takes its share away. With 100 bytes
                // and 10 a look, the answers run 100, 90 and so on to 10, and the eleventh look is
                // the first to see 0.
                const std::size_t left = pending;
                pending -= std::min(pending, per_poll);
                return left;
            },
            [this] { return now; },
            [this](std::chrono::milliseconds pause) { now += pause; },
        };
    }
};

TEST(SerialDrain, EndsWhenTheQueueIsEmpty) {
    FakeQueue port{100, 10};
    auto drained = drain_output_queue(port.queue(), serial_drain_time_limit);
    EXPECT_FALSE(failed(drained));
    EXPECT_EQ(port.looks, 11);
}

TEST(SerialDrain, APortThatKeepsItsBytesFailsAfterTheLimit) {
    FakeQueue port{4096, 0};  // a device that stopped taking bytes
    auto drained = drain_output_queue(port.queue(), serial_drain_time_limit);
    ASSERT_TRUE(failed(drained));
    EXPECT_EQ(io_error_text(failure_text(drained)), "Connection timed out (os error 110)");
    // The fake clock starts at zero and moves only with the pauses, so its reading is the total
    // time paused. It must reach the limit, yet pass it by less than two polls.
    EXPECT_GE(port.now - Clock::time_point{}, serial_drain_time_limit);
    EXPECT_LT(port.now - Clock::time_point{}, serial_drain_time_limit + 2 * serial_drain_poll);
}

// The error of the look must come back with its own code, not turned into a timeout.
TEST(SerialDrain, AFailedLookIsTheFailure) {
    OutputQueue gone{[]() -> IoResult<std::size_t> { return os_error(EIO); }, [] { return Clock::now(); },
                     [](std::chrono::milliseconds) {}};
    auto drained = drain_output_queue(gone, serial_drain_time_limit);
    ASSERT_TRUE(failed(drained));
    EXPECT_EQ(failure_text(drained).os_code, EIO);
}

TEST(PosixSerialPort, OpeningClearsHangUpOnClose) {
    testing::PtyFarSide far;
    termios settings{};
    ASSERT_EQ(tcgetattr(far.port_side_fd(), &settings), 0);
    // HUPCL is switched on first, so finding it off later proves that the open cleared it. Both
    // descriptors refer to the same terminal and share its settings, which is why the far side's
    // handle can see the change.
    settings.c_cflag |= HUPCL;
    ASSERT_EQ(tcsetattr(far.port_side_fd(), TCSANOW, &settings), 0);

    auto opened = open_posix_serial_port(far.path());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SerialPort>>(opened));
    ASSERT_EQ(tcgetattr(far.port_side_fd(), &settings), 0);
    EXPECT_EQ(settings.c_cflag & HUPCL, 0u);
    EXPECT_FALSE(failed(std::get<std::unique_ptr<SerialPort>>(opened)->flush()));
}

}  // namespace
}  // namespace lumaro::print
