// The serial layer of this system: libserialport lists the ports, POSIX termios opens them.
#pragma once

#include "serial_port.hpp"

namespace lumaro::print {

class SystemSerialBackend final : public SerialBackend {
public:
    Result<std::vector<PortEntry>> list_ports() override;
    OpenResult open_port(const std::string& name) override;
};

}  // namespace lumaro::print
