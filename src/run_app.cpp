// Wires the real parts into the start-up sequence: the printing service, the GTK shell, the
// application's command handler and the embedded asset table.
#include "run_app.hpp"

#include <iostream>

#include "lib/commands/app_commands.hpp"
#include "lib/startup/app_context.hpp"
#include "lib/startup/startup.hpp"
#include "printing/start_print_agent.hpp"
#include "shell/gtk/gtk_shell_builder.hpp"
#include "shell/gtk/window_process_memory.hpp"

namespace lumaro {

int run_app(int argc, char** argv) {
    shell::limit_window_process_memory();
    // The compressed assets are only read while one is expanded for the page.
    shell::keep_asset_block_unmapped(embedded_asset_block());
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
