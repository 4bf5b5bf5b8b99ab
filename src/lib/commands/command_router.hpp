// Routes every call of the page's script interface: calls from pages outside the application's
// origin are refused, facility commands are checked against the permission table and answered
// here, and the application's own commands go to the command handler.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "lib/startup/app_context.hpp"
#include "command_call.hpp"
#include "lib/credentials/credential_commands.hpp"
#include "lib/startup/deep_link.hpp"
#include "shell/shell.hpp"
#include "lib/url/url_opener.hpp"

namespace lumaro {

inline constexpr std::string_view command_not_found = "Command {} not found";

class CommandRouter {
public:
    using AppCommandRunner = std::function<void(CommandCall)>;

    CommandRouter(const AppContext& context, DeepLinkReceiver& links, const UrlOpener& opener,
                  shell::WindowServices& window, AppCommandRunner run_app_command,
                  CredentialService credentials = {});

    // `page_uri` is the address of the page that made the call.
    void route(CommandCall call, std::string_view page_uri);

private:
    void run_facility(CommandCall& call);

    const AppContext& context_;
    DeepLinkReceiver& links_;
    const UrlOpener& opener_;
    shell::WindowServices& window_;
    AppCommandRunner run_app_command_;
    CredentialService credentials_;
    std::atomic<std::uint64_t> next_listener_id_{1};
};

// Runs the command handler and answers "Command {} not found" for a command it does not know.
void run_app_command(shell::CommandHandler handler, CommandCall& call);

}  // namespace lumaro
