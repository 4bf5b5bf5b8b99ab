// The serial layer as the printer worker and discovery see it: the system's port list and
// write-only access to one open port. The system backend sits behind this interface, so tests
// can put fakes or pseudo-terminals in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "printing/print_protocol.hpp"

namespace lumaro::print {

enum class PortKind { usb, bluetooth, native };  // native: built-in, PCI or anything else

struct UsbPortDetails {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::optional<std::string> serial_number;
    std::optional<std::string> manufacturer;
    std::optional<std::string> product;
    bool operator==(const UsbPortDetails&) const = default;
};

// One port as enumeration gives it.
struct PortEntry {
    std::string name;
    PortKind kind = PortKind::native;
    std::optional<UsbPortDetails> usb;  // kind usb only
    bool operator==(const PortEntry&) const = default;
};

// A failed system call: the error number (0 when the failure has none) and its message.
struct IoError {
    int os_code = 0;
    std::string message;
};

template <typename T>
using IoResult = Result<T, IoError>;

// The system's message for an error number, without trailing white space.
std::string os_error_message(int os_code);
IoError os_error(int os_code);
// "message (os error N)", or the message alone when there is no error number.
std::string io_error_text(const IoError& error);

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // One write call, bounded by the port's time-out: the count of bytes accepted, 0 when the
    // time-out passed first. An interrupted call answers the error EINTR.
    virtual IoResult<std::size_t> write(std::span<const std::uint8_t> bytes) = 0;
    // Waits until everything written has been handed to the device.
    virtual IoResult<Done> flush() = 0;
};

struct OpenError {
    bool not_a_port = false;  // the name is no serial device at all
    std::string description;
};

using OpenResult = Result<std::unique_ptr<SerialPort>, OpenError>;

class SerialBackend {
public:
    virtual ~SerialBackend() = default;
    // Every port in enumeration order, or the description of the failure.
    virtual Result<std::vector<PortEntry>> list_ports() = 0;
    virtual OpenResult open_port(const std::string& name) = 0;
};

}  // namespace lumaro::print
