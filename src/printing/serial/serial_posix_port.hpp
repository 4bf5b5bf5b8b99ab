// A serial port on POSIX termios: exclusive, 9600 baud 8N1, raw, no flow control, DTR left as
// it was, every write call bounded by 3 seconds, drain as the flush. Works on real devices and
// on pseudo-terminals alike.
#pragma once

#include <chrono>
#include <string>

#include "serial_port.hpp"

namespace lumaro::print {

inline constexpr std::chrono::milliseconds serial_write_time_limit{3000};

// Refuses a path that is no terminal device (not_a_port) and a port that another handle holds
// exclusively or locked (EBUSY); other failures carry the system's message.
OpenResult open_posix_serial_port(const std::string& path);

}  // namespace lumaro::print
