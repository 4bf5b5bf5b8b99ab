// Records that travel between the printing service's clients (native commands, HTTP agent)
// and the printer worker, which alone touches a serial port.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/result.hpp"

namespace lumaro::print {

struct ThermalPrinter {
    std::string id;          // port name exactly as enumeration gives it
    std::string name;        // display name
    std::string connection;  // "USB", "Bluetooth" or "Serial"
    bool operator==(const ThermalPrinter&) const = default;
};

struct ThermalStatus {
    bool ok = true;
    bool connected = false;
    std::optional<ThermalPrinter> printer;
    bool operator==(const ThermalStatus&) const = default;
};

namespace reply {
struct Printers {
    Result<std::vector<ThermalPrinter>> value;
};
struct Connected {
    Result<ThermalPrinter> value;
};
struct Done {
    Result<lumaro::Done> value;
};
struct Status {
    ThermalStatus value;
};
}  // namespace reply

using PrintAgentReply = std::variant<reply::Printers, reply::Connected, reply::Done, reply::Status>;

namespace request {
struct ListPrinters {};
struct Connect {
    std::optional<std::string> printer_id;
};
struct Print {
    std::string printer_id;
    std::vector<std::uint8_t> data;
};  // empty id: none named
struct Disconnect {};
struct Status {};
}  // namespace request

using PrintAgentRequestKind =
    std::variant<request::ListPrinters, request::Connect, request::Print, request::Disconnect, request::Status>;

}  // namespace lumaro::print
