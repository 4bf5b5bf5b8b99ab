/*
 * Asks libserialport for the port list and copies each named port into a PortEntry. The library
 * owns its list and the texts in it, so enumerate_serial_ports copies what it needs before freeing
 * the list, and the entries stay valid afterwards. A failed listing returns a description instead.
 */
#include "serial_enumeration.hpp"

#include <libserialport.h>

#include <cctype>

namespace lumaro::print {

namespace {

std::string trimmed(std::string text) {
    // std::isspace is undefined for negative values, which a plain char above 0x7f can become.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

// The library keeps an error message only after SP_ERR_FAIL; other codes have fixed texts.
std::string failure_description(sp_return code) {
    switch (code) {
    case SP_ERR_FAIL: {
        char* message = sp_last_error_message();
        // Copied before the library's message is freed; a missing or blank message falls back to
        // the fixed text.
        std::string text = message ? trimmed(message) : std::string();
        sp_free_error_message(message);
        return text.empty() ? "serial port enumeration failed" : text;
    }
    case SP_ERR_MEM: return "out of memory while listing serial ports";
    case SP_ERR_SUPP: return "serial port enumeration is not supported on this system";
    default: return "serial port enumeration failed";
    }
}

// std::string must not be built from a null pointer, so null becomes an empty optional.
std::optional<std::string> optional_text(const char* text) {
    if (!text) return std::nullopt;
    return std::string(text);
}

PortEntry entry_from(const sp_port* port, const char* name) {
    PortEntry entry{name, PortKind::native, std::nullopt};
    switch (sp_get_port_transport(port)) {
    case SP_TRANSPORT_USB: {
        entry.kind = PortKind::usb;
        UsbPortDetails usb;
        int vendor = 0;
        int product = 0;
        // If the numbers cannot be read they stay 0, and the texts are still asked for.
        if (sp_get_port_usb_vid_pid(port, &vendor, &product) == SP_OK) {
            usb.vendor_id = static_cast<std::uint16_t>(vendor);
            usb.product_id = static_cast<std::uint16_t>(product);
        }
        usb.serial_number = optional_text(sp_get_port_usb_serial(port));
        usb.manufacturer = optional_text(sp_get_port_usb_manufacturer(port));
        usb.product = optional_text(sp_get_port_usb_product(port));
        entry.usb = std::move(usb);
        break;
    }
    case SP_TRANSPORT_BLUETOOTH: entry.kind = PortKind::bluetooth; break;
    default: break;
    }
    return entry;
}

}  // namespace

Result<std::vector<PortEntry>> enumerate_serial_ports() {
    sp_port** ports = nullptr;
    sp_return listed = sp_list_ports(&ports);
    if (listed != SP_OK) return failure_description(listed);

    std::vector<PortEntry> entries;
    // The array ends with a null pointer; ports without a name are skipped.
    for (sp_port** port = ports; *port; ++port) {
        if (const char* name = sp_get_port_name(*port)) entries.push_back(entry_from(*port, name));
    }
    sp_free_port_list(ports);
    return entries;
}

}  // namespace lumaro::print
