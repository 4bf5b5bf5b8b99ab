/*
 * Matches a call's name to a command, runs it and answers through the call's responder. Printing
 * is handed to the blocking pool and answered from there; the other commands run on the calling
 * thread and answer before dispatch returns. Those that need the printer send a request to the
 * print worker and turn its result into JSON or a rejection text, while the login-state commands
 * work on the store in the context. A name that matches nothing is left unanswered for the caller
 * to deal with.
 */
#include "app_commands.hpp"

#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "command_args.hpp"
#include "printing/agent/agent_availability.hpp"
#include "printing/command_json.hpp"

namespace lumaro {

namespace {

using nlohmann::ordered_json;

enum class AppCommand {
    print_thermal,
    thermal_status,
    connect_thermal,
    peek_oauth_state,
    store_oauth_state,
    clear_oauth_state,
    disconnect_thermal,
    list_thermal_printers,
    print_agent_status,
};

// The nine names, compared whole, byte for byte and case-sensitive.
constexpr std::array<std::pair<std::string_view, AppCommand>, 9> app_command_names{{
    {"print_thermal", AppCommand::print_thermal},
    {"thermal_status", AppCommand::thermal_status},
    {"connect_thermal", AppCommand::connect_thermal},
    {"peek_oauth_state", AppCommand::peek_oauth_state},
    {"store_oauth_state", AppCommand::store_oauth_state},
    {"clear_oauth_state", AppCommand::clear_oauth_state},
    {"disconnect_thermal", AppCommand::disconnect_thermal},
    {"list_thermal_printers", AppCommand::list_thermal_printers},
    {"print_agent_status", AppCommand::print_agent_status},
}};

std::optional<AppCommand> match_command(std::string_view name) {
    for (const auto& [known, command] : app_command_names) {
        if (known == name) return command;
    }
    return std::nullopt;
}

// Answers through the call's responder; the values keep their key order when the responder
// takes an ordered JSON value.
class Answer {
public:
    // Shares ownership of the responder, so a copy held by a pool task can still answer after the
    // call itself is gone.
    explicit Answer(std::shared_ptr<CommandResponder> responder) : responder_(std::move(responder)) {}
    void resolve(ordered_json value) const {
        // With no responder, or one without this callback, the answer is dropped silently.
        if (responder_ && responder_->resolve) responder_->resolve(std::move(value));
    }
    void reject(std::string text) const {
        if (responder_ && responder_->reject) responder_->reject(std::move(text));
    }

private:
    std::shared_ptr<CommandResponder> responder_;
};

ordered_json not_connected_status() {
    return print::write_status_json(print::ThermalStatus{.ok = false, .connected = false, .printer = std::nullopt});
}

// Never rejects: a failed call to the worker, or a reply of another kind, resolves as not ok and
// not connected, so the page sees one shape of answer in every case.
void run_thermal_status(const Answer& answer, const AppCommandContext& context) {
    auto result = print::call_print_worker(print::request::Status{}, context.printing);
    if (auto* reply = std::get_if<print::PrintAgentReply>(&result)) {
        if (auto* status = std::get_if<print::reply::Status>(reply)) {
            return answer.resolve(print::write_status_json(status->value));
        }
    }
    answer.resolve(not_connected_status());
}

void run_disconnect(const Answer& answer, const AppCommandContext& context) {
    auto result = print::call_print_worker(print::request::Disconnect{}, context.printing);
    // Failure can sit at two levels: here no reply was obtained from the worker, while below the
    // worker replied and its Done carries a failure text. Both reject with their text.
    if (auto* failure = std::get_if<std::string>(&result)) return answer.reject(std::move(*failure));
    auto& reply = std::get<print::PrintAgentReply>(result);
    if (auto* done = std::get_if<print::reply::Done>(&reply)) {
        if (auto* failure = std::get_if<std::string>(&done->value)) return answer.reject(std::move(*failure));
    }
    answer.resolve(nullptr);
}

void run_connect(const Answer& answer, const CommandArgs& args, const AppCommandContext& context) {
    // The result holds either an argument error or an optional id. A missing id is no error here
    // and is passed on as an empty optional; a bad one is rejected before the worker is asked.
    auto printer_id = args.optional_text("printerId");
    if (auto* failure = std::get_if<ArgumentError>(&printer_id)) return answer.reject(std::move(failure->text));
    auto result =
        print::request_printer_connect(std::get<std::optional<std::string>>(std::move(printer_id)), context.printing);
    if (auto* failure = std::get_if<std::string>(&result)) return answer.reject(std::move(*failure));
    answer.resolve(print::printer_result_json(std::get<print::ThermalPrinter>(result)));
}

void run_list(const Answer& answer, const AppCommandContext& context) {
    auto result = print::request_printer_list(context.printing);
    if (auto* failure = std::get_if<std::string>(&result)) return answer.reject(std::move(*failure));
    answer.resolve(print::printer_list_json(std::get<std::vector<print::ThermalPrinter>>(result)));
}

void run_store_state(const Answer& answer, const CommandArgs& args, const AppCommandContext& context) {
    auto state = args.required_text("state");
    if (auto* failure = std::get_if<ArgumentError>(&state)) return answer.reject(std::move(failure->text));
    // The test reads the other way round from the results above: store hands back a value only
    // when it failed, so an empty optional means the state was kept.
    if (auto failure = context.login_state.store(std::get<std::string>(state))) return answer.reject(*failure);
    answer.resolve(nullptr);
}

void run_peek_state(const Answer& answer, const AppCommandContext& context) {
    auto state = context.login_state.peek();
    answer.resolve(state ? ordered_json(*state) : ordered_json(nullptr));
}

// {listening: true | false | null (not tried yet), error: the reason | null}.
void run_agent_status(const Answer& answer) {
    // Read once, so that both fields below come from the same value.
    const print::AgentAvailability availability = print::agent_availability();
    ordered_json value;
    // Tests whether the optional is filled, not the flag inside it: a known false must come out as
    // false, and only an unknown state as null.
    value["listening"] = availability.listening ? ordered_json(*availability.listening) : ordered_json(nullptr);
    value["error"] = availability.failure.empty() ? ordered_json(nullptr) : ordered_json(availability.failure);
    answer.resolve(std::move(value));
}

// The body of print_thermal, on a pool thread.
void run_print(const Answer& answer, const CommandArgs& args, const print::WorkerRoute& route) {
    // Arguments are checked in this order, so when both are bad the answer speaks of printerId.
    // Nothing is sent to the worker until both have passed.
    auto printer_id = args.required_text("printerId");
    if (auto* failure = std::get_if<ArgumentError>(&printer_id)) return answer.reject(std::move(failure->text));
    auto data = args.bytes("data");
    if (auto* failure = std::get_if<ArgumentError>(&data)) return answer.reject(std::move(failure->text));
    auto result =
        print::request_print(std::get<std::string>(std::move(printer_id)), std::get<RawBytes>(std::move(data)), route);
    if (auto* failure = std::get_if<std::string>(&result)) return answer.reject(std::move(*failure));
    answer.resolve(nullptr);
}

void start_print(CommandCall& call, const AppCommandContext& context) {
    Answer answer(call.responder);
    // The task can outlive the call and the context, so it owns all it uses: the name and payload
    // are moved in, and the answer and route are copied. The call's name and payload must not be
    // read after this.
    auto task = [answer, name = std::move(call.name), payload = std::move(call.payload), route = context.printing] {
        // An exception that left the task would leave the page waiting for an answer, so each one
        // is turned into a rejection.
        try {
            run_print(answer, CommandArgs(name, payload), route);
        } catch (const std::exception& error) {
            answer.reject(std::string("blocking task failed: ") + error.what());
        } catch (...) {
            answer.reject("blocking task failed");
        }
    };
    // A failure here means the task was not started and will not answer, so the rejection comes
    // from this side. The answer was copied into the task, not moved, and is still usable.
    if (auto failure = context.pool.spawn(std::move(task))) answer.reject(*failure);
}

}  // namespace

Handled dispatch_app_command(CommandCall& call, const AppCommandContext& context) {
    const auto command = match_command(call.name);
    // Up to here the call has been neither changed nor answered, so the caller may offer it
    // elsewhere.
    if (!command) return Handled::no;

    // Taken out before the arguments are built from the call, because start_print moves the name
    // and payload away.
    if (*command == AppCommand::print_thermal) {
        start_print(call, context);
        return Handled::yes;
    }

    const Answer answer(call.responder);
    const CommandArgs args(call.name, call.payload);
    switch (*command) {
        case AppCommand::thermal_status: run_thermal_status(answer, context); break;
        case AppCommand::connect_thermal: run_connect(answer, args, context); break;
        case AppCommand::peek_oauth_state: run_peek_state(answer, context); break;
        case AppCommand::store_oauth_state: run_store_state(answer, args, context); break;
        case AppCommand::clear_oauth_state:
            context.login_state.clear();
            answer.resolve(nullptr);
            break;
        case AppCommand::disconnect_thermal: run_disconnect(answer, context); break;
        case AppCommand::list_thermal_printers: run_list(answer, context); break;
        case AppCommand::print_agent_status: run_agent_status(answer); break;
        // Dealt with above and kept so that the switch names every command. Without a default, a
        // compiler that checks switches can point out a command added to the enum but not here.
        case AppCommand::print_thermal: break;
    }
    return Handled::yes;
}

// Fills the context with the process-wide route, login state and pool; the overload above takes
// them from its caller. This context ends with the call, so work that goes on later must not refer
// to it.
Handled dispatch_app_command(CommandCall& call) {
    const AppCommandContext context{print::process_worker_route(), oauth_login_state(), shared_blocking_pool()};
    return dispatch_app_command(call, context);
}

}  // namespace lumaro
