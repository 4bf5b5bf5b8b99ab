/*
 * Takes the application from its first step to an exit code. run_startup starts the print agent,
 * prepares the shell builder, has the context built on a separate thread with a chosen stack size,
 * and hands the result to the builder's run. A failed thread creation, context or run is written
 * to `errors` and ends in exit_startup_failed.
 */
#include "startup.hpp"

#include <cstring>
#include <exception>
#include <optional>

#include <pthread.h>

namespace lumaro {
namespace {

// Linux allows thread names of at most 15 characters; this one has 14.
constexpr const char* context_thread_name = "lumaro-gen-ctx";

// Carries the builder and its table to the thread and the outcome back. It lives on run_startup's
// stack, which holds because the thread is joined before that function goes on.
struct ContextTask {
    std::function<Result<AppContext>(AssetTable)> build;
    AssetTable table;
    std::optional<Result<AppContext>> outcome;
};

void* build_context_on_thread(void* raw) {
    auto* task = static_cast<ContextTask*>(raw);
    pthread_setname_np(pthread_self(), context_thread_name);
    // An exception that left a thread's start function would end the process, so it becomes a
    // failure text here.
    try {
        task->outcome = task->build(task->table);
    } catch (const std::exception& e) {
        task->outcome = std::string(e.what());
    } catch (...) {
        task->outcome = std::string("unknown failure");
    }
    return nullptr;
}

// Builds the context on its own thread with the given stack and joins it at once.
Result<AppContext> build_context_on_startup_thread(ContextTask& task, std::size_t stack_size,
                                                   std::ostream& errors, bool& thread_failed) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread;
    if (error == 0) error = pthread_create(&thread, &attributes, build_context_on_thread, &task);
    pthread_attr_destroy(&attributes);
    // The pthread calls return their error code instead of setting errno, hence the variable.
    if (error != 0) {
        errors << "unable to create thread with 8MiB stack: " << std::strerror(error) << '\n';
        thread_failed = true;
        // The empty text is only a filler: thread_failed tells the caller that the message has
        // already been written.
        return std::string();
    }
    pthread_join(thread, nullptr);
    // Both the normal path and the catch blocks set the outcome, and the join makes it visible
    // here.
    return std::move(*task.outcome);
}

}  // namespace

int run_startup(int argc, char** argv, StartupParts parts, std::ostream& errors) {
    parts.start_print_agent();

    auto builder = parts.create_shell_builder();
    builder->add_deep_link_receiver(argc, argv);
    builder->add_url_opener(true);
    builder->set_command_handler(parts.command_handler);

    ContextTask task{std::move(parts.build_app_context), parts.asset_table, std::nullopt};
    bool thread_failed = false;
    auto context = build_context_on_startup_thread(task, parts.context_thread_stack, errors, thread_failed);
    if (thread_failed) return exit_startup_failed;
    if (failed(context)) {
        errors << "the generated application context failed during its creation: " << failure_text(context)
               << '\n';
        return exit_startup_failed;
    }

    if (auto error = builder->run(std::get<AppContext>(std::move(context)))) {
        errors << "running the application failed: " << *error << '\n';
        return exit_startup_failed;
    }
    return exit_closed;
}

}  // namespace lumaro
