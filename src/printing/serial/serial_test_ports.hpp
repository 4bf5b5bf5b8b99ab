// Test builds only: the environment variable LUMARO_TEST_PORTS, when set, replaces the system's
// port enumeration, so a test can point the real executable at pseudo-terminals.
//
//   LUMARO_TEST_PORTS="/dev/pts/3|usb|0416|5011|SN01|Lumaro|POS-58;/dev/pts/4|bluetooth"
//
// Entries are separated by ';' and their fields by '|': device path, then optionally the kind
// (usb, bluetooth or native; native when left out), and for usb the vendor and product numbers
// in hexadecimal and the serial-number, manufacturer and product texts (an empty text is
// absent). A set but empty variable lists no ports. Release builds do not contain this code.
#pragma once

#ifdef LUMARO_TEST_BUILD

#include <optional>
#include <string_view>
#include <vector>

#include "serial_port.hpp"

namespace lumaro::print {

inline constexpr const char* test_ports_variable = "LUMARO_TEST_PORTS";

// None when the variable is not set; a malformed value is an enumeration failure.
std::optional<Result<std::vector<PortEntry>>> test_port_list_from_environment();

Result<std::vector<PortEntry>> parse_test_port_list(std::string_view text);

}  // namespace lumaro::print

#endif
