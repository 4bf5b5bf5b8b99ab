// The test-build port list, and the real worker thread pointed at a pseudo-terminal through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "printing/print_client.hpp"
#include "printing/print_worker.hpp"
#include "printing/serial/serial_test_ports.hpp"
#include "support/pty_far_side.hpp"
#include "support/serial_trace.hpp"

#ifdef LUMARO_TEST_BUILD

namespace lumaro::print {
namespace {

using namespace testing;

// Entries are split by semicolons and fields by bars: path, kind, two hexadecimal ids, serial,
// manufacturer, product. A path alone is a native port, an empty text field becomes an absent
// value, and an empty list is valid.
TEST(TestPortList, ParsesPathsKindsAndUsbDetails) {
    auto parsed = parse_test_port_list("/dev/pts/3|usb|0416|5011|SN01|Lumaro|POS-58;/dev/pts/4|bluetooth;/dev/pts/5;"
                                       "/dev/pts/6|usb|1a86|7523|||");
    ASSERT_TRUE(std::holds_alternative<std::vector<PortEntry>>(parsed));
    EXPECT_EQ(std::get<std::vector<PortEntry>>(parsed),
              (std::vector<PortEntry>{
                  PortEntry{"/dev/pts/3", PortKind::usb, UsbPortDetails{0x0416, 0x5011, "SN01", "Lumaro", "POS-58"}},
                  bluetooth_port("/dev/pts/4"),
                  native_port("/dev/pts/5"),
                  PortEntry{"/dev/pts/6", PortKind::usb, UsbPortDetails{0x1a86, 0x7523, {}, {}, {}}},
              }));
    EXPECT_TRUE(std::get<std::vector<PortEntry>>(parse_test_port_list("")).empty());

    // In turn: no path, an unknown kind, an id that is not hexadecimal, a lone five-digit id, an
    // empty entry, details on a bluetooth port, and one field too many.
    for (const char* bad : {"|usb", "/dev/pts/3|serial", "/dev/pts/3|usb|zz|1", "/dev/pts/3|usb|10000", "/dev/pts/3;;",
                            "/dev/pts/3|bluetooth|1", "/dev/pts/3|usb|1|2|a|b|c|d"}) {
        auto result = parse_test_port_list(bad);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << bad;
        EXPECT_TRUE(std::get<std::string>(result).starts_with("invalid LUMARO_TEST_PORTS entry: ")) << bad;
    }
}

// The calls behind list_thermal_printers, connect_thermal and print_thermal, answered by the
// real worker thread over the system's serial layer.
TEST(TestPortList, PointsTheRealWorkerAtAPseudoTerminal) {
    PtyFarSide far;
    // The environment is changed before the worker thread starts and restored after it is joined,
    // because setenv must not run while another thread may read the environment.
    ASSERT_EQ(setenv(test_ports_variable, (far.path() + "|usb|0416|5011||Lumaro|POS-58").c_str(), 1), 0);

    auto channel = make_print_request_channel();
    PrintWorkerSlot slot;
    slot.fill(channel.sender);
    std::thread thread([receiver = std::move(channel.receiver)]() mutable { run_print_worker(std::move(receiver)); });
    const WorkerRoute route{&slot};

    const ThermalPrinter printer{far.path(), "POS-58 (" + far.path() + ")", "USB"};
    EXPECT_EQ(request_printer_list(route), (Result<std::vector<ThermalPrinter>>{std::vector<ThermalPrinter>{printer}}));
    // The print names no port, yet its bytes must reach the pseudo-terminal. The far side gets 64
    // zeros ahead of the 100 bytes, hence the wait for 164.
    EXPECT_EQ(request_print("", pattern_bytes(100), route), Result<Done>{Done{}});
    EXPECT_TRUE(far.wait_for(164));
    EXPECT_EQ(far.received(), with_zeros(pattern_bytes(100)));

    far.clear();
    EXPECT_EQ(request_printer_connect(std::nullopt, route), Result<ThermalPrinter>{printer});
    // The zeros lead only the first print: this one, to the same port, arrives as its bare 3
    // bytes.
    EXPECT_EQ(request_print(far.path(), pattern_bytes(3), route), Result<Done>{Done{}});
    EXPECT_TRUE(far.wait_for(3));
    EXPECT_EQ(far.received(), pattern_bytes(3));

    // The slot and the channel each hold a sender. Both must go before the worker's receive loop
    // can end, otherwise the join below would wait forever.
    slot.fill(make_print_request_channel().sender);
    { auto closing = std::move(channel.sender); }
    thread.join();
    unsetenv(test_ports_variable);
}

}  // namespace
}  // namespace lumaro::print

#endif
