// The thread on which the application's commands run, so a command that waits for the printer
// never holds up the window. Calls run one at a time, in the order they came.
#pragma once

#include <memory>

#include "command_call.hpp"
#include "shell/shell.hpp"

namespace lumaro {

class CommandWorker {
public:
    explicit CommandWorker(shell::CommandHandler handler);
    ~CommandWorker();
    CommandWorker(const CommandWorker&) = delete;
    CommandWorker& operator=(const CommandWorker&) = delete;

    void submit(CommandCall call);

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};

}  // namespace lumaro
