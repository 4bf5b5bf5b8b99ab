/*
 * Checks how a list of serial ports becomes a list of printers and then a single choice. Port
 * entries pass a keyword and Bluetooth filter, or all stay if none matches; the survivors get a
 * display name and a kind, are sorted by name and lose neighbouring duplicates. The choice then
 * works on that list by exact id, or takes the only printer when no id is given. The tests are
 * tables of input and expected value, and only the scan test goes through a backend.
 */
#include <gtest/gtest.h>

#include "printing/printer_discovery.hpp"
#include "support/serial_trace.hpp"

namespace lumaro::print {
namespace {

using namespace testing;
using Printers = std::vector<ThermalPrinter>;

struct ScanCase {
    const char* label;
    std::vector<PortEntry> ports;
    Printers expected;
};

TEST(ScanPrinters, TurnsPortListsIntoPrinters) {
    // Order and duplicates follow the display name, not the port. The two /dev/rfcomm0 entries are
    // apart in the scan but adjacent once sorted, so one goes; "A pos", "M-pos" and "Z pos" sort
    // the shared /dev/ttyUSB0 entries apart, and both stay. In the prefix case the USB port A-pos
    // with product "X" gets the name "X (A-pos)", equal to a plain port's, and the two keep their
    // scan order.
    const std::vector<ScanCase> cases{
        {"no ports", {}, {}},
        {"fallback lists a plain port", {native_port("COM1")}, {{"COM1", "COM1", "Serial"}}},
        {"fallback keeps every kind",
         {usb_port("/dev/ttyACM0", "  "), native_port("/dev/ttyS0"), usb_port("/dev/ttyUSB0")},
         {{"/dev/ttyACM0", "/dev/ttyACM0", "USB"}, {"/dev/ttyS0", "/dev/ttyS0", "Serial"},
          {"/dev/ttyUSB0", "/dev/ttyUSB0", "USB"}}},
        {"a keyword hides plain ports",
         {native_port("COM1"), usb_port("COM4", "POS-58")},
         {{"COM4", "POS-58 (COM4)", "USB"}}},
        {"keywords in any text and any case",
         {usb_port("/dev/ttyUSB0", std::nullopt, "THERMAL CO"), usb_port("/dev/ttyUSB1", std::nullopt, std::nullopt, "ReCeIpT-9"),
          native_port("COMPOS9"), native_port("/dev/ttyPrinter"), usb_port("/dev/ttyUSB2", "Scanner")},
         {{"/dev/ttyPrinter", "/dev/ttyPrinter", "Serial"}, {"/dev/ttyUSB0", "/dev/ttyUSB0", "USB"},
          {"/dev/ttyUSB1", "/dev/ttyUSB1", "USB"}, {"COMPOS9", "COMPOS9", "Serial"}}},
        {"Bluetooth by kind, with or without keyword",
         {bluetooth_port("COM6"), native_port("COM1")},
         {{"COM6", "Printer Bluetooth (COM6)", "Bluetooth"}}},
        {"Bluetooth by text",
         {native_port("/dev/rfcomm-BTH0"), usb_port("/dev/ttyUSB3", "POS-58", "Bluetooth Inc"), native_port("COM1")},
         {{"/dev/ttyUSB3", "POS-58 (/dev/ttyUSB3)", "Bluetooth"},
          {"/dev/rfcomm-BTH0", "Printer Bluetooth (/dev/rfcomm-BTH0)", "Bluetooth"}}},
        {"byte order: COM10 before COM9, upper case before lower case",
         {native_port("COM9 printer"), native_port("com10 printer"), native_port("COM10 printer")},
         {{"COM10 printer", "COM10 printer", "Serial"}, {"COM9 printer", "COM9 printer", "Serial"},
          {"com10 printer", "com10 printer", "Serial"}}},
        {"a name that is a prefix sorts first; equal names keep scan order",
         {native_port("X (A-pos)"), usb_port("B-pos", "X"), usb_port("A-pos", "X"), native_port("X (A-pos) ")},
         {{"X (A-pos)", "X (A-pos)", "Serial"}, {"A-pos", "X (A-pos)", "USB"}, {"X (A-pos) ", "X (A-pos) ", "Serial"},
          {"B-pos", "X (B-pos)", "USB"}}},
        {"neighbours with equal ids collapse to the first",
         {bluetooth_port("/dev/rfcomm0"), native_port("/dev/rfcomm0 pos"), bluetooth_port("/dev/rfcomm0")},
         {{"/dev/rfcomm0 pos", "/dev/rfcomm0 pos", "Serial"},
          {"/dev/rfcomm0", "Printer Bluetooth (/dev/rfcomm0)", "Bluetooth"}}},
        {"equal ids that are not neighbours both stay",
         {usb_port("/dev/ttyUSB0", "Z pos"), native_port("M-pos"), usb_port("/dev/ttyUSB0", "A pos")},
         {{"/dev/ttyUSB0", "A pos (/dev/ttyUSB0)", "USB"}, {"M-pos", "M-pos", "Serial"},
          {"/dev/ttyUSB0", "Z pos (/dev/ttyUSB0)", "USB"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printers_from_ports(c.ports), c.expected) << c.label;
    }
}

TEST(ScanPrinters, AsksTheSerialLayerEveryTimeAndPassesItsFailureOn) {
    auto trace = std::make_shared<Trace>();
    FakeDevices devices;
    TracingBackend backend{trace, devices.opener()};
    backend.ports = std::vector<PortEntry>{bluetooth_port("/dev/rfcomm0")};
    EXPECT_EQ(std::get<Printers>(scan_printers(backend)).size(), 1u);
    backend.ports = std::string("No such file or directory");
    EXPECT_EQ(std::get<std::string>(scan_printers(backend)), "No such file or directory");
    // One line per scan, the failed one included.
    EXPECT_EQ(trace->lines().size(), 2u);
}

TEST(PrinterDisplayName, FollowsKindAndProductText) {
    // Product text with a visible character is used as it stands, spaces included, so " POS-58 "
    // gives two spaces before the bracket. Blank text counts as none. The manufacturer text
    // "bluetooth" doesn't change the name, whereas a port name containing "Bth" does.
    const std::vector<std::pair<PortEntry, std::string>> cases{
        {usb_port("COM4", " POS-58 "), " POS-58  (COM4)"},
        {usb_port("COM4", " \t"), "COM4"},
        {usb_port("COM4"), "COM4"},
        {usb_port("COM4", std::nullopt, "bluetooth"), "COM4"},
        {bluetooth_port("COM6"), "Printer Bluetooth (COM6)"},
        {native_port("COM7"), "COM7"},
        {native_port("BthModem0"), "Printer Bluetooth (BthModem0)"},
    };
    for (const auto& [port, expected] : cases) EXPECT_EQ(printer_display_name(port), expected) << port.name;
}

TEST(ChoosePrinter, PicksByIdOrTheOnlyPrinter) {
    const Printers one{{"COM5", "COM5", "Serial"}};
    const Printers two{{"COM5", "COM5", "Serial"}, {"COM6", "Printer Bluetooth (COM6)", "Bluetooth"}};
    struct Case {
        // Null stands for an empty list; the other rows point at the lists above.
        const Printers* printers;
        std::optional<std::string> id;
        Result<ThermalPrinter> expected;
    };
    // An id that matches nothing is an error even when a single printer is listed, as "COM9"
    // against one shows.
    const std::vector<Case> cases{
        {&two, "COM6", two[1]},
        {&two, "com5", std::string(printer_not_found_text)},
        {&one, "COM9", std::string(printer_not_found_text)},
        {&one, std::nullopt, one[0]},
        {&one, "", one[0]},
        {&two, "", std::string(several_printers_text)},
        {&two, std::nullopt, std::string(several_printers_text)},
        {nullptr, std::nullopt, std::string(no_printer_listed_text)},
    };
    const Printers none;
    for (const auto& c : cases) {
        EXPECT_EQ(choose_printer(c.printers ? *c.printers : none, c.id), c.expected) << c.id.value_or("<none>");
    }
    // The rows above compare with the constant itself, so a change of its wording would pass them;
    // this line fixes the text.
    EXPECT_EQ(std::string(several_printers_text), "Pilih printer di Pengaturan \xE2\x86\x92 Printer struk terlebih dahulu.");
}

}  // namespace
}  // namespace lumaro::print
