/*
 * Turns system error numbers into the messages and IoError values that describe a failed port
 * call.
 */
#include "serial_port.hpp"

#include <cctype>
#include <system_error>

namespace lumaro::print {

std::string os_error_message(int os_code) {
    std::string message = std::system_category().message(os_code);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    return message;
}

IoError os_error(int os_code) { return IoError{os_code, os_error_message(os_code)}; }

// On Linux, code 5 gives "Input/output error (os error 5)".
std::string io_error_text(const IoError& error) {
    if (error.os_code == 0) return error.message;
    return error.message + " (os error " + std::to_string(error.os_code) + ")";
}

}  // namespace lumaro::print
