/*
 * Opens, sets up and drives one serial device as a raw 9600 baud line with 8 data bits and no
 * parity or flow control. open_posix_serial_port checks the path, opens it, looks for another
 * holder, claims the port and only then changes its settings, so a port found in use keeps the
 * settings it had. The resulting PosixSerialPort owns the descriptor, and its write and flush both
 * work against a time limit.
 */
#include "serial_posix_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace lumaro::print {

namespace {

constexpr speed_t port_speed = B9600;

class PosixSerialPort final : public SerialPort {
public:
    explicit PosixSerialPort(int fd) : fd_(fd) {}
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    ~PosixSerialPort() override {
        // A pseudo-terminal keeps the exclusive flag after the last close; clear it so the port
        // can be opened again.
        ioctl(fd_, TIOCNXCL);
        close(fd_);
    }

    IoResult<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        using clock = std::chrono::steady_clock;
        const auto deadline = clock::now() + serial_write_time_limit;
        while (true) {
            // Rounded up, so a last 0.3 ms waits as 1 ms; rounding down to 0 would end the wait
            // early. An interrupted poll or a full buffer comes back here and gets only the time
            // left.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0) return std::size_t{0};
            pollfd watch{fd_, POLLOUT, 0};
            int ready = poll(&watch, 1, static_cast<int>(left.count()));
            if (ready < 0) {
                if (errno == EINTR) continue;
                return os_error(errno);
            }
            if (ready == 0) return std::size_t{0};
            ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written >= 0) return static_cast<std::size_t>(written);
            if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return os_error(errno);
        }
    }

    IoResult<Done> flush() override {
        // Watches the driver's output queue instead of calling tcdrain, which has no time limit.
        const OutputQueue queue{
            [fd = fd_]() -> IoResult<std::size_t> {
                int pending = 0;
                while (ioctl(fd, TIOCOUTQ, &pending) != 0) {
                    if (errno != EINTR) return os_error(errno);
                }
                return static_cast<std::size_t>(std::max(pending, 0));
            },
            [] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        };
        return drain_output_queue(queue, serial_drain_time_limit);
    }

private:
    int fd_;
};

OpenError failure(int os_code) { return OpenError{false, os_error_message(os_code)}; }

OpenError close_with(int fd, OpenError error) {
    // The error was built before this call, so close cannot disturb the errno it came from.
    close(fd);
    return error;
}

bool is_terminal(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && isatty(fd);
}

// Someone else's exclusive flag binds only other users; root would open the port anyway.
bool held_elsewhere(int fd) {
    int exclusive = 0;
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive) return true;
    // The lock taken here stays until the descriptor closes. Only EWOULDBLOCK counts as held;
    // other lock failures let the open go on.
    return flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool configure(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    // Without HUPCL, closing the port leaves DTR up as opening it found it.
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    // CS8 sets bits within the CSIZE field, which therefore had to be cleared first. CLOCAL
    // ignores the modem status lines.
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, port_speed) != 0 || cfsetospeed(&settings, port_speed) != 0) return false;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

IoResult<Done> drain_output_queue(const OutputQueue& queue, std::chrono::milliseconds limit) {
    const auto deadline = queue.now() + limit;
    while (true) {
        auto pending = queue.pending_bytes();
        if (failed(pending)) return failure_text(pending);
        // Looked at before the deadline, so a queue that empties during the last pause still
        // counts as done.
        if (std::get<std::size_t>(pending) == 0) return Done{};
        if (queue.now() >= deadline) return os_error(ETIMEDOUT);
        queue.pause(serial_drain_poll);
    }
}

OpenResult open_posix_serial_port(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return failure(errno);
    if (!S_ISCHR(info.st_mode)) return OpenError{true, os_error_message(ENOTTY)};

    // O_NOCTTY keeps the port from becoming the process's controlling terminal; O_NONBLOCK keeps
    // open from waiting for a carrier and write from blocking.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    if (!is_terminal(fd)) return close_with(fd, OpenError{true, os_error_message(ENOTTY)});
    // Must come before TIOCEXCL, or the check would find the flag set by this very call.
    if (held_elsewhere(fd)) return close_with(fd, failure(EBUSY));
    if (ioctl(fd, TIOCEXCL) != 0) return close_with(fd, failure(errno));
    auto port = std::make_unique<PosixSerialPort>(fd);
    // The port object owns the descriptor now and closes it on this return; close_with here would
    // close it twice.
    if (!configure(fd)) return failure(errno);
    return port;
}

}  // namespace lumaro::print
