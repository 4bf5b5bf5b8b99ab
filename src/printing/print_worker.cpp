/*
 * Carries out printing requests one at a time, holding at most one open port in connection_
 * between them. serve_print_requests receives a request, handle picks its branch, and connect or
 * print scans, chooses and opens a port unless the held one is meant. Each change of connection_
 * goes through set_connection, which tells the listener. print sends its data in paced pieces
 * through write_piece, flushes, then lets the device settle; a failed write or flush drops the
 * connection.
 */
#include "print_worker.hpp"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "printer_discovery.hpp"
#include "printing/serial/serial_port_name.hpp"
#include "printing/serial/serial_system_backend.hpp"

namespace lumaro::print {

namespace {

std::string open_failure_text(const std::string& id, const std::string& description) {
    return "Tidak dapat membuka " + id + ": " + description +
           ". Tutup aplikasi lain yang memakai printer, lalu Hubungkan lagi.";
}

// Joins the lambdas into one visitor; a request kind without a lambda then fails to compile
// instead of being ignored.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

Result<PrinterConnection> open_printer_port(ThermalPrinter printer, SerialBackend& backend) {
    // A malformed name ends here, before the backend sees it. The same text answers a name the
    // backend finds to be no port.
    if (!is_printer_port_name(printer.id)) return std::string(invalid_printer_text);
    OpenResult opened = backend.open_port(printer.id);
    if (auto* failure = std::get_if<OpenError>(&opened)) {
        if (failure->not_a_port) return std::string(invalid_printer_text);
        return open_failure_text(printer.id, failure->description);
    }
    return PrinterConnection{std::move(printer), std::move(std::get<std::unique_ptr<SerialPort>>(opened))};
}

PrintWorker::PrintWorker(SerialBackend& backend, Sleep sleep) : backend_(backend), sleep_(std::move(sleep)) {}

void PrintWorker::sleep_on_this_thread(std::chrono::milliseconds pause) {
    // A plain sleep overshoots by the wake-up latency, which adds up over thousands of pieces;
    // waking a little early and waiting out the rest on the clock keeps every pause at its
    // length (yielding instead would hand the processor away on a busy machine).
    constexpr std::chrono::microseconds wake_early{250};
    const auto until = std::chrono::steady_clock::now() + pause;
    if (pause > wake_early) std::this_thread::sleep_until(until - wake_early);
    while (std::chrono::steady_clock::now() < until) {
    }
}

PrintAgentReply PrintWorker::handle(const PrintAgentRequestKind& request) {
    return std::visit(Overloaded{
                          [&](const request::ListPrinters&) -> PrintAgentReply {
                              return reply::Printers{scan_printers(backend_)};
                          },
                          [&](const request::Connect& connect_request) -> PrintAgentReply {
                              return reply::Connected{connect(connect_request.printer_id)};
                          },
                          [&](const request::Print& print_request) -> PrintAgentReply {
                              return reply::Done{print(print_request.printer_id, print_request.data)};
                          },
                          [&](const request::Disconnect&) -> PrintAgentReply {
                              drop_connection();
                              return reply::Done{Done{}};
                          },
                          [&](const request::Status&) -> PrintAgentReply { return reply::Status{status()}; },
                      },
                      request);
}

ThermalStatus PrintWorker::status() const {
    ThermalStatus current;
    current.connected = connection_.has_value();
    if (connection_) current.printer = connection_->printer;
    return current;
}

void PrintWorker::drop_connection() { set_connection(std::nullopt); }

void PrintWorker::on_status_change(StatusListener listener) { status_listener_ = std::move(listener); }

void PrintWorker::set_connection(std::optional<PrinterConnection> connection) {
    // Read before the assignment overwrites it. Dropping when nothing is open stays silent, while
    // swapping one port for another gives a single call with the new status.
    const bool was_connected = connection_.has_value();
    // The previous port closes here, after the new one is open.
    connection_ = std::move(connection);
    if (status_listener_ && (was_connected || connection_)) status_listener_(status());
}

bool PrintWorker::connected_to(const std::string& printer_id) const {
    return connection_ && connection_->printer.id == printer_id;
}

Result<ThermalPrinter> PrintWorker::connect(const std::optional<std::string>& printer_id) {
    auto printers = scan_printers(backend_);
    if (auto* failure = std::get_if<std::string>(&printers)) return std::move(*failure);
    auto chosen = choose_printer(std::get<std::vector<ThermalPrinter>>(printers), printer_id);
    if (auto* failure = std::get_if<std::string>(&chosen)) return std::move(*failure);
    ThermalPrinter& printer = std::get<ThermalPrinter>(chosen);
    if (connected_to(printer.id)) return printer;

    // Until this succeeds the previous connection stays as it was. The printer is copied in,
    // because it is also the answer.
    auto opened = open_printer_port(printer, backend_);
    if (auto* failure = std::get_if<std::string>(&opened)) return std::move(*failure);
    set_connection(std::move(std::get<PrinterConnection>(opened)));
    return printer;
}

Result<Done> PrintWorker::print(const std::string& printer_id, std::span<const std::uint8_t> data) {
    // Refused before any scan or port access. The largest job, 131072 bytes on a held port, makes
    // 2048 pieces, so the pauses alone take about 16.4 s.
    if (data.empty() || data.size() > max_print_bytes) return std::string(invalid_print_data_text);

    bool fresh = false;
    // A print to the held port's id skips the scan. An empty id never matches here, since an open
    // port's name passed the name check, and is left to choose_printer.
    if (!connected_to(printer_id)) {
        auto printers = scan_printers(backend_);
        if (auto* failure = std::get_if<std::string>(&printers)) return std::move(*failure);
        auto chosen = choose_printer(std::get<std::vector<ThermalPrinter>>(printers), printer_id);
        if (auto* failure = std::get_if<std::string>(&chosen)) return std::move(*failure);
        ThermalPrinter& printer = std::get<ThermalPrinter>(chosen);
        // Checked again because an empty id may resolve to the printer already held; the port is
        // then reused and fresh stays false.
        if (!connected_to(printer.id)) {
            auto opened = open_printer_port(std::move(printer), backend_);
            if (auto* failure = std::get_if<std::string>(&opened)) return std::move(*failure);
            set_connection(std::move(std::get<PrinterConnection>(opened)));
            fresh = true;
        }
    }

    // A port opened by this call gets 64 zero bytes ahead of the data: 100 bytes become 164, sent
    // as pieces of 64, 64 and 36. On a reused port they go as 64 and 36.
    std::vector<std::uint8_t> output(fresh ? fresh_port_zero_bytes : 0, std::uint8_t{0});
    output.insert(output.end(), data.begin(), data.end());

    std::span<const std::uint8_t> rest(output);
    while (!rest.empty()) {
        auto piece = rest.first(std::min(print_piece_bytes, rest.size()));
        // Part of the data may already be out. Dropping the port makes the next print scan, open a
        // port and send the zero bytes again.
        if (auto failure = write_piece(piece)) {
            drop_connection();
            return write_failed_prefix + *failure;
        }
        rest = rest.subspan(piece.size());
        sleep_(pause_after_piece);
    }
    if (auto flushed = connection_->port->flush(); auto* failure = std::get_if<IoError>(&flushed)) {
        drop_connection();
        return flush_failed_prefix + io_error_text(*failure);
    }
    sleep_(fresh ? settle_after_open : settle_after_reuse);
    return Done{};
}

// Repeats write calls until the whole piece is accepted, since one call may take only a part: if
// 40 of 64 bytes go, the next call gets the other 24. An empty result means success.
std::optional<std::string> PrintWorker::write_piece(std::span<const std::uint8_t> piece) {
    while (!piece.empty()) {
        auto written = connection_->port->write(piece);
        if (auto* failure = std::get_if<IoError>(&written)) {
            if (failure->os_code == EINTR) continue;
            return io_error_text(*failure);
        }
        std::size_t accepted = std::get<std::size_t>(written);
        // Zero means the port's time-out passed; going round again could loop without end on a
        // stalled printer.
        if (accepted == 0) return std::string(nothing_accepted_text);
        piece = piece.subspan(std::min(accepted, piece.size()));
    }
    return std::nullopt;
}

void serve_print_requests(RequestReceiver receiver, PrintWorker& worker) {
    // The worker publishes its status, so a status question never waits behind a print: the
    // page's probe gives up after 250 ms and would take a long print for a missing agent.
    // The snapshot changes before the reply goes, so whoever got the answer reads the new state.
    worker.on_status_change([&receiver](const ThermalStatus& status) { receiver.publish({status, true}); });
    receiver.publish({worker.status(), false});
    while (auto request = receiver.receive()) {
        receiver.publish({worker.status(), true});
        PrintAgentReply reply = worker.handle(request->kind);
        receiver.publish({worker.status(), false});
        request->reply.send(std::move(reply));
    }
    // The listener refers to receiver, which ends with this function while the worker may live on.
    // The close that follows is therefore not published.
    worker.on_status_change({});
    worker.drop_connection();
}

void run_print_worker(RequestReceiver receiver) {
    // The worker keeps a reference to the backend, so the backend is declared first and destroyed
    // last.
    SystemSerialBackend backend;
    PrintWorker worker(backend);
    serve_print_requests(std::move(receiver), worker);
}

}  // namespace lumaro::print
