// Placeholder worker until the real one is built: every request gets the not-ready text in
// the reply kind that belongs to it.
#include <string>
#include <type_traits>

#include "print_worker.hpp"

namespace lumaro::print {

namespace {
const std::string kNotReady = "Agen cetak belum siap.";

PrintAgentReply not_ready_reply(const PrintAgentRequestKind& kind) {
    return std::visit(
        [](const auto& request) -> PrintAgentReply {
            using R = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<R, request::ListPrinters>) {
                return reply::Printers{kNotReady};
            } else if constexpr (std::is_same_v<R, request::Connect>) {
                return reply::Connected{kNotReady};
            } else if constexpr (std::is_same_v<R, request::Status>) {
                return reply::Status{ThermalStatus{.ok = false, .connected = false, .printer = std::nullopt}};
            } else {
                return reply::Done{kNotReady};
            }
        },
        kind);
}
}  // namespace

void run_print_worker(RequestReceiver receiver) {
    while (auto request = receiver.receive()) {
        request->reply.send(not_ready_reply(request->kind));
    }
}

}  // namespace lumaro::print
