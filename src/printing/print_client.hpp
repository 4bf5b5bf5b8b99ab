// The command side's way to the printer worker: the process-wide sender slot, one
// request-and-wait call, and the list, connect and print operations built on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "print_channel.hpp"
#include "print_protocol.hpp"

namespace lumaro::print {

inline constexpr std::chrono::seconds worker_reply_wait{20};

inline constexpr const char* agent_not_ready_text = "Agen cetak belum siap.";
inline constexpr const char* agent_disconnected_text = "Agen cetak terputus.";
inline constexpr const char* printer_slow_text = "Printer lama merespons. Nyalakan ulang printer, lalu Hubungkan lagi.";
inline constexpr const char* agent_wrong_reply_text = "Agen cetak tidak merespons.";

// A mutex around an optional sending end of the worker's request channel.
class PrintWorkerSlot {
public:
    // Puts a sending end in; one already there is dropped.
    void fill(RequestSender sender);
    // A copy of the sending end, taken under the lock; none while the slot is empty.
    std::optional<RequestSender> copy_sender() const;

private:
    mutable std::mutex mutex_;
    std::optional<RequestSender> sender_;
};

// The process-wide slot: null until create_print_worker_sender ran, then the same slot for
// the life of the process.
PrintWorkerSlot* print_worker_sender();
PrintWorkerSlot& create_print_worker_sender();

// Which slot a call goes through and how long it waits for the answer, counted from the send.
struct WorkerRoute {
    PrintWorkerSlot* slot = nullptr;
    std::chrono::steady_clock::duration wait = worker_reply_wait;
};

// The process-wide slot as it is now, with the standard wait.
WorkerRoute process_worker_route();

Result<PrintAgentReply> call_print_worker(PrintAgentRequestKind kind, const WorkerRoute& route);
Result<PrintAgentReply> call_print_worker(PrintAgentRequestKind kind);

Result<std::vector<ThermalPrinter>> request_printer_list(const WorkerRoute& route = process_worker_route());
Result<ThermalPrinter> request_printer_connect(std::optional<std::string> printer_id,
                                               const WorkerRoute& route = process_worker_route());
Result<Done> request_print(std::string printer_id, std::vector<std::uint8_t> data,
                           const WorkerRoute& route = process_worker_route());

}  // namespace lumaro::print
