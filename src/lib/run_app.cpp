/*
 * Fills StartupParts with the real GTK shell, command dispatcher and embedded assets, and returns
 * run_startup's exit code, failures going to stderr.
 */
#include "run_app.hpp"

#include <iostream>

#include "app_commands.hpp"
#include "app_context.hpp"
#include "print_agent/start_print_agent.hpp"
#include "startup.hpp"

namespace lumaro {

int run_app(int argc, char** argv) {
    // build_app_context is wrapped in a lambda because its name is overloaded and std::function
    // could not choose between the two.
    StartupParts parts{
        [] { print::start_print_agent(); },
        [] { return shell::make_gtk_shell_builder(shell::launch_with_system_handler); },
        &dispatch_app_command,
        [](AssetTable table) { return build_app_context(table); },
        embedded_asset_table(),
    };
    return run_startup(argc, argv, std::move(parts), std::cerr);
}

}  // namespace lumaro
