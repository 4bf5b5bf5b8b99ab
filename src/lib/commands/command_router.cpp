/*
 * Decides who answers a page's call. route first looks for the calling page's origin among the
 * application's origins, then splits by name: a name without a dot goes to the injected runner,
 * while a facility command must also be in the permission table before run_facility answers it.
 * Refusals and results go through the call's own responder, and where a call is handed on, the
 * duty to answer goes with it.
 */
#include "command_router.hpp"

#include <algorithm>

#include "common/app_config.hpp"
#include "facility_permissions.hpp"
#include "lib/url/url.hpp"

namespace lumaro {
namespace {

using nlohmann::json;

// An address that does not parse gives an empty origin, so route has a value to compare in either
// case.
std::string page_origin(std::string_view page_uri) {
    auto url = parse_url(page_uri);
    return url ? url->origin() : std::string();
}

// Lets callers search without checking the payload first: raw bytes or a non-object read as no
// arguments. The empty object is static because a reference to it is returned.
const json& arguments(const CommandCall& call) {
    static const json none = json::object();
    const auto* args = std::get_if<json>(&call.payload);
    return (args && args->is_object()) ? *args : none;
}

std::optional<std::string> string_argument(const CommandCall& call, const char* key) {
    const json& args = arguments(call);
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string invalid_argument(const CommandCall& call, std::string_view key) {
    return "invalid args `" + std::string(key) + "` for command `" + call.name + "`";
}

}  // namespace

CommandRouter::CommandRouter(const AppContext& context, DeepLinkReceiver& links, const UrlOpener& opener,
                             shell::WindowServices& window, AppCommandRunner run_app_command,
                             CredentialService credentials)
    : context_(context), links_(links), opener_(opener), window_(window),
      run_app_command_(std::move(run_app_command)), credentials_(std::move(credentials)) {}

void CommandRouter::route(CommandCall call, std::string_view page_uri) {
    const std::string origin = page_origin(page_uri);
    const auto& trusted = context_.app_origins;
    if (std::find(trusted.begin(), trusted.end(), origin) == trusted.end()) {
        call.responder->reject(fill_message(command_not_allowed, call.name));
        return;
    }
    if (!is_facility_command(call.name)) {
        // The call moves away together with its responder, so it must not be used here afterwards.
        run_app_command_(std::move(call));
        return;
    }
    if (!context_.permissions.allows(call.name, call.window_label, origin)) {
        call.responder->reject(fill_message(command_not_allowed, call.name));
        return;
    }
    run_facility(call);
}

void CommandRouter::run_facility(CommandCall& call) {
    auto& respond = *call.responder;
    const std::string& name = call.name;
    if (name == "app.name") return respond.resolve(config::product_name);
    if (name == "app.version") return respond.resolve(config::version);
    if (name == "app.identifier") return respond.resolve(config::identifier);
    if (name == "event.listen") {
        if (!string_argument(call, "event")) return respond.reject(invalid_argument(call, "event"));
        // The first listener gets 1, and the atomic counter gives concurrent calls different ids.
        // The router stores no listener; the page script files its handler under the id, so
        // event.unlisten has nothing to undo here.
        return respond.resolve(next_listener_id_++);
    }
    if (name == "event.unlisten") return respond.resolve(nullptr);
    if (name == "event.emit") {
        auto event = string_argument(call, "event");
        if (!event) return respond.reject(invalid_argument(call, "event"));
        // An event sent without a payload is emitted with JSON null.
        window_.emit(*event, arguments(call).value("payload", json()));
        return respond.resolve(nullptr);
    }
    if (name == "deep_link.get_current") {
        auto current = links_.take_current();
        return respond.resolve(current ? json(*current) : json());
    }
    if (name == "opener.open_url") {
        auto url = string_argument(call, "url");
        if (!url) return respond.reject(invalid_argument(call, "url"));
        auto opened = opener_.open(*url);
        if (failed(opened)) return respond.reject(failure_text(opened));
        return respond.resolve(nullptr);
    }
    if (name == "window.toggle_maximize") {
        window_.toggle_maximize();
        return respond.resolve(nullptr);
    }
    if (name == "window.label") return respond.resolve(call.window_label);
    if (is_credential_command(name)) {
        // Without a store the command is refused in the same words as one that was not granted,
        // although the table allowed it.
        if (!credentials_.store) return respond.reject(fill_message(command_not_allowed, name));
        dispatch_credential_command(call, credentials_);
        return;
    }
    // The remaining grants are the window's read-only queries and the shell's version.
    return respond.resolve(window_.query(name));
}

void run_app_command(shell::CommandHandler handler, CommandCall& call) {
    // A handler that returns no must not have answered, since this rejection would then be a
    // second answer.
    if (handler(call) == Handled::no) call.responder->reject(fill_message(command_not_found, call.name));
}

}  // namespace lumaro
