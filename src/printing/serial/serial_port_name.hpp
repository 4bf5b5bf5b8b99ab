// Which port names the worker may open. The id of every connect and print comes from the scan;
// these rules are the last guard before a name reaches the system's open call.
#pragma once

#include <string_view>

namespace lumaro::print {

// Windows port names: "COM" followed by at least one digit 0 to 9, ASCII letters in any case
// ("com7" passes and is opened as "com7").
bool is_com_port_name(std::string_view id);

// Linux port names, syntax only: an absolute path under /dev with no empty, "." or ".."
// component and no control character. That the path is a terminal device is checked on open.
bool is_device_port_path(std::string_view id);

// The rule of the platform this is built for.
bool is_printer_port_name(std::string_view id);

}  // namespace lumaro::print
