/*
 * Builds the printer list from the enumerated ports. Bluetooth ports and then other ports whose
 * texts hold a printer word are collected; only if both groups are empty is each port listed as it
 * is. The result is sorted by display name and then rid of repeated ids, in that order, and
 * choose_printer picks from such a list. No state is kept from one scan to the next, so each scan
 * asks the backend again.
 */
#include "printer_discovery.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "printing/serial/serial_system_backend.hpp"

namespace lumaro::print {

namespace {

// Both word lists must stay in lower case: the texts are lowered before the search, so a capital
// letter here would never match.
constexpr std::array<std::string_view, 2> bluetooth_words{"bluetooth", "bth"};
constexpr std::array<std::string_view, 4> printer_words{"printer", "thermal", "receipt", "pos"};

// Changes only A to Z and leaves other bytes, such as those of accented UTF-8 letters, as they
// are, whatever the locale.
std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A word counts when it lies wholly inside one of the port's own texts.
template <std::size_t count>
bool texts_contain(const PortEntry& port, const std::array<std::string_view, count>& words) {
    // The port name is searched for every kind, the device texts for USB only. A USB port with the
    // product "POS58 Printer" matches both "pos" and "printer" once lowered.
    std::vector<std::string> texts{ascii_lower(port.name)};
    if (port.kind == PortKind::usb && port.usb) {
        for (const auto& text : {port.usb->serial_number, port.usb->manufacturer, port.usb->product}) {
            if (text) texts.push_back(ascii_lower(*text));
        }
    }
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return std::any_of(words.begin(), words.end(),
                           [&](std::string_view word) { return text.find(word) != std::string::npos; });
    });
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

std::string bluetooth_name(const PortEntry& port) { return "Printer Bluetooth (" + port.name + ")"; }

const char* connection_of(PortKind kind) {
    switch (kind) {
    case PortKind::usb: return "USB";
    case PortKind::bluetooth: return "Bluetooth";
    case PortKind::native: return "Serial";
    }
    return "Serial";
}

ThermalPrinter make_printer(const PortEntry& port, const char* connection) {
    return ThermalPrinter{port.name, printer_display_name(port), connection};
}

}  // namespace

bool is_bluetooth_port(const PortEntry& port) {
    return port.kind == PortKind::bluetooth || texts_contain(port, bluetooth_words);
}

// For USB the product text decides, so a USB port COM5 with the product "Bluetooth Dongle" is
// collected as Bluetooth but shown as "Bluetooth Dongle (COM5)". A missing or blank product leaves
// the bare port name.
std::string printer_display_name(const PortEntry& port) {
    switch (port.kind) {
    case PortKind::usb:
        if (port.usb && port.usb->product && !is_blank(*port.usb->product)) {
            return *port.usb->product + " (" + port.name + ")";
        }
        return port.name;
    case PortKind::bluetooth: return bluetooth_name(port);
    case PortKind::native: return is_bluetooth_port(port) ? bluetooth_name(port) : port.name;
    }
    return port.name;
}

std::vector<ThermalPrinter> collect_bluetooth_printers(std::span<const PortEntry> ports) {
    std::vector<ThermalPrinter> printers;
    for (const PortEntry& port : ports) {
        if (is_bluetooth_port(port)) printers.push_back(make_printer(port, "Bluetooth"));
    }
    return printers;
}

std::vector<ThermalPrinter> collect_keyword_printers(std::span<const PortEntry> ports) {
    std::vector<ThermalPrinter> printers;
    for (const PortEntry& port : ports) {
        // Leaving out Bluetooth ports keeps the two groups apart, so one entry cannot land in
        // both. What remains is of kind usb or native.
        if (is_bluetooth_port(port) || !texts_contain(port, printer_words)) continue;
        printers.push_back(make_printer(port, port.kind == PortKind::usb ? "USB" : "Serial"));
    }
    return printers;
}

ThermalPrinter printer_from_port(const PortEntry& port) { return make_printer(port, connection_of(port.kind)); }

// The order is by character and not by number, so "COM10" comes before "COM2".
void sort_printers_by_name(std::vector<ThermalPrinter>& printers) {
    // std::string compares as unsigned bytes, and a prefix sorts first.
    std::stable_sort(printers.begin(), printers.end(),
                     [](const ThermalPrinter& a, const ThermalPrinter& b) { return a.name < b.name; });
}

void dedup_printers(std::vector<ThermalPrinter>& printers) {
    // std::unique compares neighbours only and keeps the first of each run, which is why sorting
    // comes before it.
    auto end = std::unique(printers.begin(), printers.end(),
                           [](const ThermalPrinter& kept, const ThermalPrinter& next) { return kept.id == next.id; });
    printers.erase(end, printers.end());
}

std::vector<ThermalPrinter> printers_from_ports(std::span<const PortEntry> ports) {
    std::vector<ThermalPrinter> printers = collect_bluetooth_printers(ports);
    std::vector<ThermalPrinter> keyword = collect_keyword_printers(ports);
    printers.insert(printers.end(), keyword.begin(), keyword.end());
    if (printers.empty()) {
        for (const PortEntry& port : ports) printers.push_back(printer_from_port(port));
    }
    sort_printers_by_name(printers);
    dedup_printers(printers);
    return printers;
}

Result<std::vector<ThermalPrinter>> scan_printers(SerialBackend& backend) {
    auto ports = backend.list_ports();
    if (auto* failure = std::get_if<std::string>(&ports)) return std::move(*failure);
    return printers_from_ports(std::get<std::vector<PortEntry>>(ports));
}

Result<std::vector<ThermalPrinter>> scan_printers() {
    SystemSerialBackend backend;
    return scan_printers(backend);
}

Result<ThermalPrinter> choose_printer(const std::vector<ThermalPrinter>& printers,
                                      const std::optional<std::string>& printer_id) {
    // The id must match exactly, letter case included. A named printer that is gone is an error,
    // even when another one is listed.
    if (printer_id && !printer_id->empty()) {
        auto found = std::find_if(printers.begin(), printers.end(),
                                  [&](const ThermalPrinter& printer) { return printer.id == *printer_id; });
        if (found == printers.end()) return std::string(printer_not_found_text);
        return *found;
    }
    // Without an id, a printer is chosen only when it is the sole one listed.
    if (printers.size() == 1) return printers.front();
    if (printers.empty()) return std::string(no_printer_listed_text);
    return std::string(several_printers_text);
}

}  // namespace lumaro::print
