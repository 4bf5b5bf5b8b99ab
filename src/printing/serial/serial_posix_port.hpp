// A serial port on POSIX termios: exclusive, 9600 baud 8N1, raw, no flow control, DTR left as
// it was (no hang-up on close), every write call bounded by 3 seconds, a drain bounded by 10
// seconds as the flush. Works on real devices and on pseudo-terminals alike.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "serial_port.hpp"

namespace lumaro::print {

inline constexpr std::chrono::milliseconds serial_write_time_limit{3000};
// Longer than the system's output buffer takes at 9,600 baud; a port that keeps bytes longer
// has stopped taking them.
inline constexpr std::chrono::milliseconds serial_drain_time_limit{10'000};
inline constexpr std::chrono::milliseconds serial_drain_poll{5};

// The output queue of a port as the flush watches it.
struct OutputQueue {
    std::function<IoResult<std::size_t>()> pending_bytes;  // not yet handed to the device
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> pause;
};

// Waits until the queue is empty, for at most `limit`; then fails with the system's time-out
// error (ETIMEDOUT) instead of holding the printer worker.
IoResult<Done> drain_output_queue(const OutputQueue& queue, std::chrono::milliseconds limit);

// Refuses a path that is no terminal device (not_a_port) and a port that another handle holds
// exclusively or locked (EBUSY); other failures carry the system's message.
OpenResult open_posix_serial_port(const std::string& path);

}  // namespace lumaro::print
