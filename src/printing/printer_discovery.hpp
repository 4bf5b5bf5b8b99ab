// Turns the system's serial ports into the printers the service lists, and picks the one
// printer a connect or print request means. Done is cached between scans.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "print_protocol.hpp"
#include "printing/serial/serial_port.hpp"

namespace lumaro::print {

inline constexpr const char* printer_not_found_text =
    "Printer tidak ditemukan atau sudah terputus. Nyalakan printer, lalu Hubungkan lagi.";
inline constexpr const char* no_printer_listed_text =
    "Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu buka aplikasi Lumaro.";
inline constexpr const char* several_printers_text = "Pilih printer di Pengaturan → Printer struk terlebih dahulu.";

bool is_bluetooth_port(const PortEntry& port);
std::string printer_display_name(const PortEntry& port);

// The steps of a scan, in order.
std::vector<ThermalPrinter> collect_bluetooth_printers(std::span<const PortEntry> ports);
std::vector<ThermalPrinter> collect_keyword_printers(std::span<const PortEntry> ports);
ThermalPrinter printer_from_port(const PortEntry& port);
void sort_printers_by_name(std::vector<ThermalPrinter>& printers);
void dedup_printers(std::vector<ThermalPrinter>& printers);

// A scan over a port list already taken.
std::vector<ThermalPrinter> printers_from_ports(std::span<const PortEntry> ports);

Result<std::vector<ThermalPrinter>> scan_printers(SerialBackend& backend);
// Through the system's serial layer.
Result<std::vector<ThermalPrinter>> scan_printers();

// An empty id counts as none.
Result<ThermalPrinter> choose_printer(const std::vector<ThermalPrinter>& printers,
                                      const std::optional<std::string>& printer_id);

}  // namespace lumaro::print
