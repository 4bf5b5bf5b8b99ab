/*
 * Runs three serial port name rules over tables of names and the verdict expected for each, naming
 * the failing entry. The COM and /dev rules are tested apart, then the printer port rule is shown
 * to take only the second form here.
 */
#include <gtest/gtest.h>

#include "printing/serial/serial_port_name.hpp"

namespace lumaro::print {
namespace {

TEST(ComPortName, IsComFollowedByDigitsInAnyCase) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"COM1", true},  {"COM10", true}, {"com7", true},  {"cOm3", true},  {"COM", false},
        {"COMX1", false}, {"LPT1", false}, {"COM1 ", false}, {"COM-1", false}, {"", false},
        {"C0M1", false}, {"COM1\\", false}, {"\\\\.\\COM1", false},
    };
    for (const auto& [id, valid] : cases) EXPECT_EQ(is_com_port_name(id), valid) << id;
}

// Only a whole path component of "." or ".." is refused, so "/dev/..tty" passes while
// "/dev/./ttyS0" fails. The explicit length 10 keeps the embedded zero byte, which a plain literal
// would cut off.
TEST(DevicePortPath, IsAnAbsolutePathUnderDev) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"/dev/ttyUSB0", true},         {"/dev/rfcomm0", true},       {"/dev/pts/3", true},
        {"/dev/serial/by-id/usb-X", true}, {"/dev/..tty", true},      {"ttyUSB0", false},
        {"dev/ttyUSB0", false},         {"/dev/", false},             {"/dev", false},
        {"/dev/../etc/passwd", false},  {"/dev/pts/../../etc", false}, {"/dev/./ttyS0", false},
        {"/dev//ttyS0", false},         {"/dev/ttyS0/", false},       {"/tmp/ttyUSB0", false},
        {"/devices/ttyS0", false},      {"COM5", false},              {std::string("/dev/tty\0x", 10), false},
        {"/dev/tty\nS0", false},
    };
    for (const auto& [id, valid] : cases) EXPECT_EQ(is_device_port_path(id), valid) << id;
    EXPECT_EQ(is_printer_port_name("/dev/ttyUSB0"), true);
    EXPECT_EQ(is_printer_port_name("COM5"), false);
}

}  // namespace
}  // namespace lumaro::print
