// The start-up sequence, with its parts passed in so tests can replace them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>

#include "app_context.hpp"
#include "lib/assets/asset_table.hpp"
#include "shell/shell.hpp"

namespace lumaro {

inline constexpr int exit_closed = 0;
inline constexpr int exit_startup_failed = 101;
inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

struct StartupParts {
    std::function<void()> start_print_agent;
    std::function<std::unique_ptr<shell::ShellBuilder>()> create_shell_builder;
    shell::CommandHandler command_handler = nullptr;
    std::function<Result<AppContext>(AssetTable)> build_app_context;
    AssetTable asset_table;
    std::size_t context_thread_stack = context_thread_stack_size;
};

// Returns the process exit code; start-up failures are written to `errors` as one line.
int run_startup(int argc, char** argv, StartupParts parts, std::ostream& errors);

}  // namespace lumaro
