/*
 * Checks port names by their characters alone, without asking the system, and picks the Windows or
 * the /dev rule at compile time.
 */
#include "serial_port_name.hpp"

namespace lumaro::print {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::string_view device_folder = "/dev/";

}  // namespace

bool is_com_port_name(std::string_view id) {
    // Three letters and at least one digit, so "COM" alone fails.
    if (id.size() < 4) return false;
    if (ascii_upper(id[0]) != 'C' || ascii_upper(id[1]) != 'O' || ascii_upper(id[2]) != 'M') return false;
    for (char c : id.substr(3)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool is_device_port_path(std::string_view id) {
    if (!id.starts_with(device_folder)) return false;
    for (char c : id) {
        auto byte = static_cast<unsigned char>(c);
        // This also rejects a NUL byte, which would cut the path short once it is passed on as a C
        // string.
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    std::string_view rest = id.substr(device_folder.size());
    while (true) {
        std::size_t slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        // "/dev/usb/lp0" passes as "usb" and "lp0"; "/dev/" and a trailing slash fail on an empty
        // component.
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

bool is_printer_port_name(std::string_view id) {
#ifdef _WIN32
    return is_com_port_name(id);
#else
    return is_device_port_path(id);
#endif
}

}  // namespace lumaro::print
