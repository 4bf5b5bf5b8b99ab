// The system's serial ports through libserialport, in its enumeration order.
#pragma once

#include <vector>

#include "serial_port.hpp"

namespace lumaro::print {

// Every port that has a name, with its kind and, for USB ports, the device's numbers and texts;
// or the description of the failure.
Result<std::vector<PortEntry>> enumerate_serial_ports();

}  // namespace lumaro::print
