// The printer worker: the only code that opens, writes, flushes or closes a serial port. It
// carries out the printing service's requests one after the other and keeps at most one
// printer connection between them.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "print_channel.hpp"
#include "print_protocol.hpp"
#include "printing/serial/serial_port.hpp"

namespace lumaro::print {

inline constexpr std::size_t max_print_bytes = 131072;
inline constexpr std::size_t print_piece_bytes = 64;
inline constexpr std::size_t fresh_port_zero_bytes = 64;
inline constexpr std::chrono::milliseconds pause_after_piece{8};
inline constexpr std::chrono::milliseconds settle_after_reuse{120};
inline constexpr std::chrono::milliseconds settle_after_open{250};

inline constexpr const char* invalid_print_data_text = "Isi struk tidak valid.";
inline constexpr const char* invalid_printer_text = "Printer tidak valid.";
inline constexpr const char* write_failed_prefix = "Gagal mengirim struk ke printer: ";
inline constexpr const char* flush_failed_prefix = "Gagal menyelesaikan cetak: ";
inline constexpr const char* nothing_accepted_text = "failed to write whole buffer";

struct PrinterConnection {
    ThermalPrinter printer;  // as the scan gave it when the port was opened
    std::unique_ptr<SerialPort> port;
};

// Checks the port name, then opens it; the failure is the text to answer.
Result<PrinterConnection> open_printer_port(ThermalPrinter printer, SerialBackend& backend);

class PrintWorker {
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    explicit PrintWorker(SerialBackend& backend, Sleep sleep = sleep_on_this_thread);

    using StatusListener = std::function<void(const ThermalStatus&)>;

    PrintAgentReply handle(const PrintAgentRequestKind& request);
    ThermalStatus status() const;
    // Closes the port, if one is open.
    void drop_connection();
    // Called with the new status whenever a port is opened or closed, in the middle of a
    // request too (a print that opens its port shows as connected while it prints).
    void on_status_change(StatusListener listener);

    static void sleep_on_this_thread(std::chrono::milliseconds pause);

private:
    Result<Done> print(const std::string& printer_id, std::span<const std::uint8_t> data);
    Result<ThermalPrinter> connect(const std::optional<std::string>& printer_id);
    bool connected_to(const std::string& printer_id) const;
    std::optional<std::string> write_piece(std::span<const std::uint8_t> piece);
    void set_connection(std::optional<PrinterConnection> connection);

    SerialBackend& backend_;
    Sleep sleep_;
    std::optional<PrinterConnection> connection_;
    StatusListener status_listener_;
};

// The body of the printing thread over the system's serial layer; returns once every sending
// end of the channel is gone, after closing the port.
void run_print_worker(RequestReceiver receiver);
// The same loop over a worker given by the caller.
void serve_print_requests(RequestReceiver receiver, PrintWorker& worker);

}  // namespace lumaro::print
