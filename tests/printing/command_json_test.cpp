/*
 * Compares the exact JSON text written for printers, statuses and printer lists, so key order,
 * quote escaping and spacing all count, not just the parsed values.
 */
#include "printing/command_json.hpp"

#include <gtest/gtest.h>

namespace lumaro::print {
namespace {

TEST(CommandJson, RecordsKeepTheirKeyOrder) {
    const ThermalPrinter printer{"COM5", "Printer \"Kasir\"", "Bluetooth"};
    EXPECT_EQ(printer_result_json(printer).dump(),
              R"({"id":"COM5","name":"Printer \"Kasir\"","connection":"Bluetooth"})");
    EXPECT_EQ(write_status_json(ThermalStatus{.ok = true, .connected = true, .printer = printer}).dump(),
              R"({"ok":true,"connected":true,"printer":{"id":"COM5","name":"Printer \"Kasir\"","connection":"Bluetooth"}})");
    // An absent printer is still written, as null, so readers find the same three keys in both
    // statuses.
    EXPECT_EQ(write_status_json(ThermalStatus{.ok = false, .connected = false, .printer = std::nullopt}).dump(),
              R"({"ok":false,"connected":false,"printer":null})");
    EXPECT_EQ(printer_list_json({printer, {"COM1", "COM1", "Serial"}}).dump(),
              R"([{"id":"COM5","name":"Printer \"Kasir\"","connection":"Bluetooth"},)"
              R"({"id":"COM1","name":"COM1","connection":"Serial"}])");
    // An empty list must give an empty array, not null.
    EXPECT_EQ(printer_list_json({}).dump(), "[]");
}

}  // namespace
}  // namespace lumaro::print
