#include <gtest/gtest.h>

#include <filesystem>

#include "printing/serial/serial_enumeration.hpp"
#include "printing/serial/serial_port_name.hpp"

namespace lumaro::print {
namespace {

// Whatever ports this machine has, their names must pass the rule that guards the open call.
TEST(SerialEnumeration, ListsPortsWhoseNamesTheWorkerMayOpen) {
    if (!std::filesystem::exists("/sys/class/tty")) GTEST_SKIP() << "no tty class in sysfs";
    auto ports = enumerate_serial_ports();
    ASSERT_TRUE(std::holds_alternative<std::vector<PortEntry>>(ports)) << std::get<std::string>(ports);
    for (const PortEntry& port : std::get<std::vector<PortEntry>>(ports)) {
        EXPECT_TRUE(is_printer_port_name(port.name)) << port.name;
        EXPECT_EQ(port.usb.has_value(), port.kind == PortKind::usb) << port.name;
    }
}

}  // namespace
}  // namespace lumaro::print
