/*
 * Turns the three credential commands into calls on the credential store and answers the page with
 * the outcome. The dispatcher maps the command name to an operation and checks the arguments at
 * once, so a malformed call is rejected before the store is involved. A well-formed request goes
 * with the store and the responder into a task for the service's runner, and that task makes the
 * store call and answers.
 */
#include "credential_commands.hpp"

#include <algorithm>
#include <string>

namespace lumaro {
namespace {

enum class Operation { get, set, remove };

struct Request {
    Operation operation;
    std::string name;
    std::string value;
};

// The request, or the text to reject it with.
Result<Request> read_request(const CommandCall& call, Operation operation) {
    // A payload that is not JSON, or JSON that is not an object, such as an array, is rejected
    // with the command's name in the text.
    const auto* args = std::get_if<nlohmann::json>(&call.payload);
    if (args == nullptr || !args->is_object()) return fill_message(credential_arguments_invalid, call.name);
    auto name = args->find("name");
    if (name == args->end() || !name->is_string()) return fill_message(credential_arguments_invalid, call.name);
    Request request{operation, name->get<std::string>(), {}};
    // The whole name must match one of the two in credential_entries, so the store is asked for no
    // other entry: "lumaro.session" is rejected.
    if (!is_credential_entry(request.name)) return fill_message(credential_entry_unknown, request.name);
    // Only set needs a value. With get or remove, a value the page sent is ignored.
    if (operation == Operation::set) {
        auto value = args->find("value");
        if (value == args->end() || !value->is_string()) return fill_message(credential_arguments_invalid, call.name);
        request.value = value->get<std::string>();
    }
    return request;
}

void answer(CredentialStore& store, const Request& request, CommandResponder& responder) {
    switch (request.operation) {
        case Operation::get: {
            auto found = store.get(request.name);
            if (failed(found)) return responder.reject(failure_text(found));
            const auto& value = std::get<std::optional<std::string>>(found);
            // A missing entry is not a failure: it resolves with null, which the page can tell
            // from a stored empty string.
            return responder.resolve(value ? nlohmann::json(*value) : nlohmann::json(nullptr));
        }
        case Operation::set:
            if (auto stored = store.set(request.name, request.value); failed(stored)) {
                return responder.reject(failure_text(stored));
            }
            return responder.resolve(nullptr);
        case Operation::remove:
            if (auto removed = store.remove(request.name); failed(removed))
                return responder.reject(failure_text(removed));
            return responder.resolve(nullptr);
    }
}

}  // namespace

bool is_credential_entry(std::string_view name) {
    return std::find(credential_entries.begin(), credential_entries.end(), name) != credential_entries.end();
}

bool is_credential_command(std::string_view command) {
    return command == credentials_get_command || command == credentials_set_command ||
           command == credentials_delete_command;
}

Handled dispatch_credential_command(CommandCall& call, const CredentialService& service) {
    Operation operation;
    if (call.name == credentials_get_command) operation = Operation::get;
    else if (call.name == credentials_set_command) operation = Operation::set;
    else if (call.name == credentials_delete_command) operation = Operation::remove;
    else return Handled::no;

    auto request = read_request(call, operation);
    if (auto* text = std::get_if<std::string>(&request)) {
        call.responder->reject(*text);
        return Handled::yes;
    }
    // The task holds its own store pointer, request and responder instead of references, because
    // it may run after this function has returned.
    service.run([store = service.store, request = std::get<Request>(std::move(request)), responder = call.responder] {
        answer(*store, request, *responder);
    });
    return Handled::yes;
}

}  // namespace lumaro
