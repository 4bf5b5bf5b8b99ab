/*
 * Builds JSON for printers and status in an ordered type that keeps insertion order, so the order
 * of the assignments is the order of the keys in the output.
 */
#include "command_json.hpp"

namespace lumaro::print {

nlohmann::ordered_json printer_result_json(const ThermalPrinter& printer) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["id"] = printer.id;
    object["name"] = printer.name;
    object["connection"] = printer.connection;
    return object;
}

nlohmann::ordered_json printer_list_json(const std::vector<ThermalPrinter>& printers) {
    // Started as an array explicitly, so that no printers gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& printer : printers) list.push_back(printer_result_json(printer));
    return list;
}

nlohmann::ordered_json write_status_json(const ThermalStatus& status) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["ok"] = status.ok;
    object["connected"] = status.connected;
    // The key is written even without a printer, with null as its value.
    object["printer"] = status.printer ? printer_result_json(*status.printer) : nlohmann::ordered_json(nullptr);
    return object;
}

}  // namespace lumaro::print
