#pragma once

namespace lumaro {

// The whole start-up: printing service, shell assembly, application context on its own
// thread, then the event loop. Returns the process exit code (0 closed, 101 start-up failed).
int run_app(int argc, char** argv);

}  // namespace lumaro
