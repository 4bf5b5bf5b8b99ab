// JSON forms of the printer and status records as the native commands answer them: keys in
// record order (the HTTP agent writes its own, alphabetical forms).
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "print_protocol.hpp"

namespace lumaro::print {

// {"id","name","connection"}
nlohmann::ordered_json printer_result_json(const ThermalPrinter& printer);
nlohmann::ordered_json printer_list_json(const std::vector<ThermalPrinter>& printers);
// {"ok","connected","printer"}, printer an object or null
nlohmann::ordered_json write_status_json(const ThermalStatus& status);

}  // namespace lumaro::print
