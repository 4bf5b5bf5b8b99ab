/*
 * Hands listing to the enumerator and opening to the termios port; in a test build an environment
 * variable can replace the listing, while opening stays the same.
 */
#include "serial_system_backend.hpp"

#include "serial_enumeration.hpp"
#include "serial_posix_port.hpp"
#include "serial_test_ports.hpp"

namespace lumaro::print {

Result<std::vector<PortEntry>> SystemSerialBackend::list_ports() {
#ifdef LUMARO_TEST_BUILD
    if (auto ports = test_port_list_from_environment()) return std::move(*ports);
#endif
    return enumerate_serial_ports();
}

OpenResult SystemSerialBackend::open_port(const std::string& name) { return open_posix_serial_port(name); }

}  // namespace lumaro::print
